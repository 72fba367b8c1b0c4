#pragma once
// Animator: plays an AnimatorController's clips on its object and the objects below it.
//
// Parameters are named floats, ints, bools and triggers, addressed by the id StringToHash gives
// a name (or by the name itself). A trigger stays set until a transition uses it, which consumes
// it, or until ResetTrigger. A parameter the controller does not declare is ignored (a warning
// is logged once for it) and reads as 0.
//
// Animators are evaluated by the scene's AnimationSystem after every component's Update and
// before routines and LateUpdate: parameters set in Update are seen in the same frame. The
// values of the channels that any clip of the controller animates are taken from the object as
// it is when the animator first plays (its rest pose); a clip that leaves a channel alone blends
// toward that rest value.
//
// A humanoid animator maps the bones of the humanoid skeleton to objects below it (humanBones).
// Every evaluation then starts the bones from their rest pose, plays the clips over it, raises
// OnAnimatorIK for components that set IK goals, and solves: bone rotation overrides, the
// look-at, then the four limbs. IK settings persist until changed; bone overrides last one pass.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_humanoid.h"
#include "platform/animation/animator_parameters.h"
#include "platform/animation/animator_sampling.h"
#include "platform/animation/animator_state_machine.h"
#include "platform/animation/humanoid.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"

namespace engine {

class Animator : public Component {
public:
    static constexpr const char* TypeName = "Animator";
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;  // play on the unscaled clock (menus that run while time is paused)
    // Humanoid bone name ("Hips", "LeftHand"...) to its object: {"Hips": "Dummy/Hips", ...}.
    std::map<std::string, Ref<SceneObject>> humanBones;

    void Describe(Fields& f) override;

    static int StringToHash(std::string_view name);  // 32-bit FNV-1a of the name

    void SetFloat(int id, float value);
    // Moves the parameter toward `value` like a critically damped spring that would settle in
    // about `dampTime` seconds, keeping its velocity from call to call.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // The state machine as it stands.
    int currentState() const { return machine_.current().state; }
    std::string_view currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    bool IsInTransition() const { return machine_.inTransition(); }
    // Seconds into the current state's clip over its length (past 1 for a loop that came round).
    float normalizedTime() const;
    // Jumps to a state (no crossfade) at a normalised time.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // One step of `deltaTime` seconds: transitions, then the clips sampled and written to the
    // objects. The animation system calls it every frame with the frame time.
    void Evaluate(float deltaTime);
    // Finds the animated objects again and takes their current values as the rest pose.
    void Rebind();

    // The humanoid skeleton.
    bool isHuman() const;
    Transform* GetBoneTransform(HumanBodyBones bone);

    // IK, read by the solve that follows OnAnimatorIK (weights in [0, 1], world space).
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1);
    void SetLookAtPosition(const Vec3& position);
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKHintPosition(AvatarIKHint hint, const Vec3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    // This pass only: the bone's local rotation, applied before the look-at and the limbs.
    void SetBoneLocalRotation(HumanBodyBones bone, const Quat& localRotation);

    float lookAtWeight() const { return humanoid_.look().weight; }
    float lookAtBodyWeight() const { return humanoid_.look().body; }
    float lookAtHeadWeight() const { return humanoid_.look().head; }
    Vec3 lookAtPosition() const { return humanoid_.look().position; }
    float GetIKPositionWeight(AvatarIKGoal goal) const {
        return humanoid_.goal(static_cast<int>(goal)).positionWeight;
    }
    float GetIKRotationWeight(AvatarIKGoal goal) const {
        return humanoid_.goal(static_cast<int>(goal)).rotationWeight;
    }
    Vec3 GetIKPosition(AvatarIKGoal goal) const { return humanoid_.goal(static_cast<int>(goal)).position; }
    Quat GetIKRotation(AvatarIKGoal goal) const { return humanoid_.goal(static_cast<int>(goal)).rotation; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const {
        return humanoid_.goal(static_cast<int>(hint)).hintWeight;
    }

    // Raised in every evaluation after the clips were written, with the layer (always 0): the
    // place to set IK goals for this frame's solve.
    Event<int> OnAnimatorIK;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The parameter `id`, the controller bound first; nullptr (warned once) when it has none.
    AnimatorParameters::Parameter* Find(int id);
    const AnimatorParameters::Parameter* Find(int id) const;
    bool Bound() const { return controller && bound_ == controller.get(); }

    const AnimatorController* bound_ = nullptr;
    AnimatorParameters parameters_;
    AnimatorStateMachine machine_;
    AnimatorSampler sampler_;
    HumanoidIK humanoid_;
};

}  // namespace engine
