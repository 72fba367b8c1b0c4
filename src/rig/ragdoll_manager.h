#pragma once
// RagdollManager: switches a jointed humanoid between animation and physics. Off, the bones'
// colliders are disabled and their bodies kinematic, moved by the animation; on, the colliders
// take part, the bodies are simulated (starting with the speed the animation gave them, so the
// switch shows no jump) and the authored behaviours (the animator, scripts) change state.
// A hit switches it on and pushes the bodies near the hit point. Switched off, it gets up: over
// `getUpSeconds` every part eases from where it lay to where the animation puts it.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

struct ToggleableBehaviors {
    ToggleableBehaviors() = default;
    ToggleableBehaviors(engine::Component* component, bool enabledState)
        : behavior(component), state(enabledState) {}

    engine::Ref<engine::Component> behavior;
    bool state = false;  // the ragdoll state in which the component is enabled

    void Describe(engine::Fields& f);
};

// A hit: a force at a point, felt by the ragdoll's colliders within `radius` of it.
struct DamageInfo {
    engine::Vec3 point{0, 0, 0};
    engine::Vec3 force{0, 0, 0};
    float radius = 0;
};

class RagdollManager : public engine::Component {
public:
    static constexpr const char* TypeName = "RagdollManager";
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Collider>> ragdollColliders;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRigidbodies;
    std::vector<engine::Ref<engine::Joint>> joints;
    engine::Event<bool> RagdollStateChangedEvent;
    std::vector<ToggleableBehaviors> behaviours;
    float getUpSeconds = 1.0f;

    // Whether the character is still on its way from lying to the animated pose.
    bool gettingUp() const { return getUp_ < getUpSeconds; }

    static inline std::vector<RagdollManager*> ragdolls;

    bool ragdollEnabled() const { return ragdollEnabled_; }
    void SetRagdollEnabled(bool enabled) { ragdollEnabled_ = enabled; }

    void SetActive(bool isActive);
    void SetActive(const DamageInfo& info);
    // Pushes every ragdoll collider within the radius with the force at the point, as a
    // continuous force over the next physics step.
    void ApplyDamage(const DamageInfo& info);
    // Never compares with the current state: every call switches and tells the listeners.
    void ChangeState(bool isActive);
    // One entry for every behaviour of the character that a ragdoll should switch off: the
    // animator and scripts, not the renderers, colliders, bodies and joints the ragdoll is made of.
    void GetBehaviours();
    void ToggleRagdoll();

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TrackPose();
    void BlendGetUp();

    bool ragdollEnabled_ = false;
    // Each body's local pose as the ragdoll left it, and how far into the get-up the character is.
    std::vector<engine::Vec3> lyingPosition_;
    std::vector<engine::Quat> lyingRotation_;
    float getUp_ = 1e30f;
    // Each body's world position at the end of the last two frames, while animated.
    std::vector<engine::Vec3> previous_, last_;
    float lastDelta_ = 0;
};
