#pragma once
// AnimatorController: the parameters and the small state machine an Animator runs. Authored as a
// data asset:
//
//     {"type": "AnimatorController",
//      "parameters": [{"name": "Tap", "kind": "Trigger"}, {"name": "Speed", "kind": "Float"}],
//      "defaultState": "Idle",
//      "states": [
//        {"name": "Idle", "clip": "animation/hand_idle.json"},
//        {"name": "Tap", "clip": "animation/hand_tap.json", "loop": false},
//        {"name": "Move", "blendParameter": "Speed",
//         "blendClips": [{"clip": "animation/walk.json", "threshold": 0},
//                        {"clip": "animation/run.json", "threshold": 1}]}
//      ],
//      "transitions": [
//        {"from": "Any", "to": "Tap", "duration": 0.05, "conditions": [{"parameter": "Tap"}]},
//        {"from": "Tap", "to": "Idle", "duration": 0.15, "hasExitTime": true, "exitTime": 1}
//      ]}
//
// Transitions from "Any" are tried first, then those of the current state, in file order; the
// first whose conditions all hold (and whose exit time has come, if it has one) starts a
// crossfade of `duration` seconds. A trigger a transition used is consumed by it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/asset.h"
#include "platform/fields.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array names{"Float", "Int", "Bool", "Trigger"};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType kind = AnimatorParameterType::Float;
    float defaultValue = 0;  // a bool or trigger starts set when this is not 0
    int id = 0;              // Animator::StringToHash(name), filled on load

    void Describe(Fields& f);
};

// If / IfNot test a bool or trigger; the rest compare a float or int with `threshold`.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array names{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // into the controller's parameters, filled on load

    void Describe(Fields& f);
};

struct BlendMotion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0;

    void Describe(Fields& f);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    bool loop = true;
    float speed = 1;
    // A 1D blend: the clips are weighted by where the float parameter lies between their
    // thresholds (listed in rising order). Used in place of `clip` when not empty.
    std::string blendParameter;
    std::vector<BlendMotion> blendClips;
    int blendParameterIndex = -1;  // filled on load

    void Describe(Fields& f);
};

struct AnimatorTransition {
    std::string from = "Any";
    std::string to;
    float duration = 0.1f;  // seconds of crossfade
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    std::vector<AnimatorCondition> conditions;
    int fromIndex = -1;  // -1: any state; filled on load
    int toIndex = -1;

    void Describe(Fields& f);
};

class AnimatorController final : public DataAsset {
public:
    static constexpr const char* TypeName = "AnimatorController";
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    void Describe(Fields& f) override;
    // Checks the names and fills the indices; throws AssetError naming the file and the field.
    void OnLoaded() override;

    int defaultStateIndex() const { return defaultStateIndex_; }
    int FindState(std::string_view name) const;
    int FindParameter(int id) const;

private:
    int defaultStateIndex_ = 0;
};

}  // namespace engine
