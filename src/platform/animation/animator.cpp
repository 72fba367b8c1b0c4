// The animator's authored fields, its place in the animation system, and the face it shows over its
// parts: the parameters (AnimatorParameters), the state machine (AnimatorStateMachine), the clips
// bound and sampled (AnimatorSampler) and the humanoid with its IK (HumanoidIK).
#include "platform/animation/animator.h"

#include <cmath>
#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/damping.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

void Animator::Describe(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    f("unscaledTime", unscaledTime);
    f("humanBones", humanBones);
}

// The empty name gives the starting value 2166136261, which is negative as an int, so ids may have
// either sign. The cast to unsigned char stops bytes above 127 from sign-extending into the upper
// bits.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// With nothing bound yet there is no jump; the first Rebind makes it. A state chosen by Play while
// disabled gives way to the default here.
void Animator::OnEnable() {
    // Coming back on starts the controller over from its default state, parameters kept.
    if (bound_ && bound_ == controller.get()) machine_.Jump(controller->defaultStateIndex());
    gameObject().scene()->Service<AnimationSystem>().Add(*this);
}

// Either lookup may give null, and then there is no list to leave.
void Animator::OnDisable() {
    if (Scene* scene = gameObject().scene())
        if (AnimationSystem* system = scene->FindService<AnimationSystem>()) system->Remove(*this);
}

// What belongs to the old controller is dropped before the null check, so without a controller the
// machine is stopped but the bones are still bound for IK.
void Animator::Rebind() {
    bound_ = controller.get();
    sampler_.Clear();
    parameters_.Reset(nullptr);
    machine_.Stop();
    humanoid_.Bind(humanBones, *this);
    if (!controller) return;
    parameters_.Reset(controller.get());
    sampler_.Bind(*controller, *this);
    machine_.Jump(controller->defaultStateIndex());
}

void Animator::Evaluate(float deltaTime) {
    // Comparing pointers catches a controller swapped while running. With no controller both are
    // null from the start, so the humanoid check is what brings about the first bind.
    if (bound_ != controller.get() || !humanoid_.bound()) Rebind();
    humanoid_.Restore();
    if (controller && machine_.current().state >= 0) {
        machine_.Advance(*controller, sampler_, parameters_, deltaTime * speed);
        sampler_.BeginPose();
        // Read after Advance, which may have changed the crossfade. At a fade of 0.25 the current
        // state weighs 0.75 and the next 0.25.
        const float fade = machine_.fade();
        sampler_.Sample(*controller, parameters_, machine_.current(), 1 - fade);
        if (machine_.inTransition()) sampler_.Sample(*controller, parameters_, machine_.next(), fade);
        sampler_.WritePose();
    }
    // Outside the branch above, so listeners and the solve run even without a controller.
    OnAnimatorIK.Raise(0);
    humanoid_.Solve();
}

// The parameters.

AnimatorParameters::Parameter* Animator::Find(int id) {
    // Binding now keeps the value: left to the next Evaluate, Rebind would reset the parameters
    // after it was written.
    if (bound_ != controller.get()) Rebind();
    return parameters_.Find(id, *this);
}

const AnimatorParameters::Parameter* Animator::Find(int id) const {
    // Not played yet: the authored default is what the parameter holds.
    if (bound_ != controller.get()) return parameters_.FindDefault(controller.get(), id, *this);
    return parameters_.Find(id, *this);
}

void Animator::SetFloat(int id, float value) {
    if (AnimatorParameters::Parameter* p = Find(id)) {
        p->value = value;
        // A direct set ends damped motion; leftover velocity would carry into the next damped
        // call.
        p->velocity = 0;
    }
}

// Each call is a single step, so the caller repeats it every frame until the value arrives.
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (AnimatorParameters::Parameter* p = Find(id))
        p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(int id) const {
    const AnimatorParameters::Parameter* p = Find(id);
    return p ? p->value : 0.0f;
}

void Animator::SetBool(int id, bool value) {
    if (AnimatorParameters::Parameter* p = Find(id)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int id) const {
    const AnimatorParameters::Parameter* p = Find(id);
    // Any value but 0 counts as set, so a float parameter at 0.5 reads as true.
    return p && p->value != 0;
}

void Animator::SetInteger(int id, int value) {
    // Held as a float, so whole numbers are exact up to 16777216; 16777217 comes back as 16777216.
    if (AnimatorParameters::Parameter* p = Find(id)) p->value = static_cast<float>(value);
}

int Animator::GetInteger(int id) const {
    const AnimatorParameters::Parameter* p = Find(id);
    // Rounds to the nearest, halves away from zero: 2.6 reads as 3 and -2.5 as -3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

// Stored as a bool, not counted: set twice before a transition uses it, it still fires once.
void Animator::SetTrigger(int id) {
    SetBool(id, true);
}

void Animator::ResetTrigger(int id) {
    SetBool(id, false);
}

// The state machine.

std::string_view Animator::currentStateName() const {
    // Before binding, the answer is the default state, where Rebind will start. The view points
    // into the controller's own string, so it must not outlive that.
    if (!Bound() || machine_.current().state < 0) {
        if (controller) return controller->states[controller->defaultStateIndex()].name;
        return {};
    }
    return controller->states[machine_.current().state].name;
}

// During a crossfade this follows the state being left, not the one coming in.
float Animator::normalizedTime() const {
    return Bound() ? machine_.NormalizedTime(machine_.current(), sampler_) : 0;
}

void Animator::Play(std::string_view stateName, float normalized) {
    // Bound first, so that StateLength knows this controller's clips and a later Rebind does not
    // jump back to the default state.
    if (bound_ != controller.get()) Rebind();
    if (!controller) return;
    const int state = controller->FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator on " + gameObject().name() + ": no state named " + std::string(stateName),
                     this);
        return;
    }
    // The machine takes seconds: 0.5 in a state 2 seconds long starts it at 1.
    machine_.Jump(state, normalized * sampler_.StateLength(state));
}

// The humanoid and its IK.

bool Animator::isHuman() const {
    // Goes by the authored map, so it answers before any bone is bound.
    return !humanBones.empty();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    // Lets callers ask for a bone before the first evaluation; the controller is left unbound.
    if (!humanoid_.bound()) humanoid_.Bind(humanBones, *this);
    return humanoid_.bone(bone);
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
    humanoid_.look().weight = weight;
    humanoid_.look().body = bodyWeight;
    humanoid_.look().head = headWeight;
}

void Animator::SetLookAtPosition(const Vec3& position) {
    humanoid_.look().position = position;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
    humanoid_.goal(static_cast<int>(goal)).position = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    humanoid_.goal(static_cast<int>(goal)).positionWeight = weight;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    humanoid_.goal(static_cast<int>(goal)).rotation = rotation;
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    humanoid_.goal(static_cast<int>(goal)).rotationWeight = weight;
}

void Animator::SetIKHintPosition(AvatarIKHint hint, const Vec3& position) {
    // Hints share the goals' slots, so AvatarIKHint has to number the limbs as AvatarIKGoal does.
    humanoid_.goal(static_cast<int>(hint)).hint = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    humanoid_.goal(static_cast<int>(hint)).hintWeight = weight;
}

void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quat& localRotation) {
    humanoid_.OverrideBone(bone, localRotation);
}

}  // namespace engine
