#pragma once
// An animator's clips bound to the objects they move, sampled into a pose each frame: every
// channel some clip drives sums its clips' values by weight, and blends toward its rest value (as
// the object stood when the clips were bound) by whatever weight is left.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/ref.h"

namespace engine {

class AnimatorParameters;
class Component;
class Graphic;
class MeshRenderer;
class SceneObject;

class AnimatorSampler {
public:
    // A state playing for `time` seconds since it was entered, its speed applied; -1 for none.
    struct Playing {
        int state = -1;
        float time = 0;
    };

    // Forgets every binding.
    void Clear();
    // Binds every state's clips to the objects below `owner` (the ones a clip names but cannot
    // find are warned about and left out).
    void Bind(const AnimatorController& controller, Component& owner);
    // A state's clip length; a blend's clips play at their own pace and it follows the longest.
    float StateLength(int state) const;

    // Starts a pose: no clip has weighed in yet.
    void BeginPose();
    // Adds the state's clips at `weight`; a blend picks its two clips by the blend parameter.
    void Sample(const AnimatorController& controller, const AnimatorParameters& parameters, const Playing& p,
                float weight);
    // Writes the pose to the animated objects, graphics and materials.
    void WritePose();

private:
    // One animated object or graphic, with the channels of it that some clip drives.
    struct Target {
        enum class Kind { Transform, GraphicColor, MaterialColor };
        Kind kind = Kind::Transform;
        Ref<SceneObject> object;
        Ref<Graphic> graphic;
        Ref<MeshRenderer> renderer;
        std::string colorProperty;
        float rest[9] = {};
        float sum[9] = {};
        float weight[9] = {};
        std::uint16_t animated = 0;  // bit per channel
    };
    struct Channel {
        const Curve* curve;
        int target;
        int channel;
    };
    struct BoundClip {
        const AnimationClip* clip;
        std::vector<Channel> channels;
    };

    int BindClip(const AnimationClip& clip, Component& owner);
    int FindOrAddTarget(SceneObject& object, Target::Kind kind, const std::string& colorProperty);
    void SampleClip(int boundClip, float stateTime, bool loop, float weight);

    std::vector<Target> targets_;
    std::vector<BoundClip> clips_;
    std::vector<std::vector<int>> stateClips_;  // per state: indices into clips_
};

}  // namespace engine
