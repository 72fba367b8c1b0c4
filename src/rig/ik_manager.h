#pragma once
// IKManager: steers a humanoid Animator's IK in every IK pass: where head and body look, the four
// limb goals with their bend hints, and optional bone rotation overrides, all scaled by one master
// weight. It sits on the Animator's object.
#include <array>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/humanoid.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ref.h"

struct IKControl {
    IKControl() = default;
    IKControl(engine::AvatarIKGoal goal, engine::SceneObject* goalTarget, engine::SceneObject* goalHint,
              bool active, float controlWeight, float goalPositionWeight, float goalRotationWeight)
        : bone(goal),
          target(goalTarget),
          hint(goalHint),
          ikActive(active),
          weight(controlWeight),
          positionWeight(goalPositionWeight),
          rotationWeight(goalRotationWeight) {}

    engine::AvatarIKGoal bone = engine::AvatarIKGoal::LeftFoot;
    engine::Ref<engine::SceneObject> target;  // the limb reaches for its position and rotation
    engine::Ref<engine::SceneObject> hint;    // the limb bends toward it
    bool ikActive = true;
    float weight = 1;
    float positionWeight = 1;
    float rotationWeight = 1;

    engine::AvatarIKHint GetHint() const;
    engine::HumanBodyBones GetHumanBodyBone() const;

    void Describe(engine::Fields& f);
};

struct LookIK {
    LookIK() = default;
    LookIK(engine::SceneObject* target, float masterWeight, float body, float head)
        : lookTarget(target), weight(masterWeight), bodyWeight(body), headWeight(head) {}

    engine::Ref<engine::SceneObject> lookTarget;
    float weight = 1;
    float bodyWeight = 0;
    float headWeight = 1;

    void Describe(engine::Fields& f);
};

struct BoneRotationOverrides {
    float weight = 1;
    engine::HumanBodyBones bone = engine::HumanBodyBones::Head;
    engine::Vec3 localEuler{0, 0, 0};  // degrees, in the bone's parent's space

    void Describe(engine::Fields& f);
};

class IKManager : public engine::Component {
public:
    static constexpr const char* TypeName = "IKManager";
    bool ikActive = true;
    float masterWeight = 1;
    std::vector<IKControl> ikControls;
    LookIK lookIK;
    bool doOverrides = false;
    std::vector<BoneRotationOverrides> boneOverrides;
    engine::Ref<engine::Animator> animator;
    engine::Event<> BeforeIKPass;
    engine::Event<> AfterIKPass;

    static inline engine::Event<IKManager*> InitializedEvent;

    IKControl* GetIKControl(engine::AvatarIKGoal bone);
    void SetHandsIKState(bool active);
    void SetLookTarget(engine::SceneObject* lookTarget);
    void SetBonesOverridesState(bool active) { doOverrides = active; }
    void ToggleIKState() { ikActive = !ikActive; }
    void ToggleBonesOverrides() { doOverrides = !doOverrides; }
    engine::Transform* GetBoneTransform(engine::HumanBodyBones bone);

    // One IK pass of the animator (called by it for its layer).
    void OnAnimatorIK(int layer);

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void Start() override;
};
