#pragma once
// A humanoid animator's skeleton and IK: the bones by name with their rest pose, and the goals
// solved after the clips (bone rotation overrides, then the look-at, then the four limbs). IK
// settings persist until changed; a bone override lasts one pass.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/animation/humanoid.h"
#include "platform/animation/ik_solver.h"
#include "platform/ref.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

class HumanoidIK {
public:
    struct Look {
        Vec3 position{0, 0, 0};
        float weight = 0, body = 0, head = 1;
    };

    // Maps the skeleton's bones to the objects `humanBones` names and takes their rest pose; a
    // name that is no bone of the skeleton is an error logged on `owner`.
    void Bind(const std::map<std::string, Ref<SceneObject>>& humanBones, const Component& owner);
    bool bound() const { return bound_; }
    // Puts every bone back at its rest pose, for the clips to play over.
    void Restore();
    Transform* bone(HumanBodyBones bone) const;

    Look& look() { return look_; }
    const Look& look() const { return look_; }
    TwoBoneGoal& goal(int index) { return goals_[index]; }
    const TwoBoneGoal& goal(int index) const { return goals_[index]; }
    // This pass only: the bone's local rotation, applied before the look-at and the limbs.
    void OverrideBone(HumanBodyBones bone, const Quat& localRotation);

    // Applies this pass's overrides, then the look-at, then every limb goal with a weight.
    void Solve();

private:
    struct BoneRest {
        Ref<SceneObject> object;
        Vec3 position{0, 0, 0};
        Quat rotation{kIdentity};
    };

    std::array<BoneRest, kHumanBoneCount> bones_{};
    std::array<TwoBoneGoal, kIKGoalCount> goals_{};  // what each limb reaches for
    Look look_;
    std::array<Quat, kHumanBoneCount> boneOverride_{};
    std::uint32_t boneOverridden_ = 0;  // bit per bone, this pass
    bool bound_ = false;
};

}  // namespace engine
