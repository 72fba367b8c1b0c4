#include "rig/ragdoll_manager.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui/graphic.h"

void ToggleableBehaviors::Describe(engine::Fields& f) {
    f("behavior", behavior);
    f("state", state);
}

void RagdollManager::Describe(engine::Fields& f) {
    f("behaviours", behaviours);
    f("getUpSeconds", getUpSeconds);
}

void RagdollManager::OnCreate() {
    ragdolls.push_back(this);
    animator = GetComponentInChildren<engine::Animator>(true);
    std::vector<engine::Joint*> found;
    gameObject().GetComponentsInChildren(found);
    joints.assign(found.begin(), found.end());

    // A joint without a collider or a body has nothing to switch: it is left out (and named, so
    // the authoring can be mended) rather than kept as an empty entry.
    auto add = [&](engine::SceneObject& bone) {
        engine::Collider* collider = bone.GetComponent<engine::Collider>();
        engine::Rigidbody* body = bone.GetComponent<engine::Rigidbody>();
        if (!collider || !body) {
            engine::Log::Warning("RagdollManager on " + gameObject().name() + ": " + bone.name() +
                                     " has no " + (collider ? "rigid body" : "collider") +
                                     "; it stays out of the ragdoll",
                                 this);
            return;
        }
        if (std::none_of(ragdollColliders.begin(), ragdollColliders.end(),
                         [&](const auto& c) { return c.get() == collider; }))
            ragdollColliders.emplace_back(collider);
        if (std::none_of(ragdollRigidbodies.begin(), ragdollRigidbodies.end(),
                         [&](const auto& b) { return b.get() == body; }))
            ragdollRigidbodies.emplace_back(body);
    };
    for (engine::Joint* j : found) add(j->gameObject());
    if (animator)
        if (engine::Transform* hips = animator->GetBoneTransform(engine::HumanBodyBones::Hips))
            add(hips->gameObject());
    previous_.assign(ragdollRigidbodies.size(), {});
    last_.assign(ragdollRigidbodies.size(), {});
    lyingPosition_.assign(ragdollRigidbodies.size(), {});
    lyingRotation_.assign(ragdollRigidbodies.size(), engine::kIdentity);
    TrackPose();
    previous_ = last_;
}

void RagdollManager::Start() {
    ragdollEnabled_ = false;
    ChangeState(false);
}

void RagdollManager::OnDestroy() {
    std::erase(ragdolls, this);
}

void RagdollManager::SetActive(bool isActive) {
    // Set before ChangeState, whose event listeners may read ragdollEnabled() and then find the
    // new state.
    ragdollEnabled_ = isActive;
    ChangeState(isActive);
}

void RagdollManager::SetActive(const DamageInfo& info) {
    ragdollEnabled_ = true;
    // The switch comes before the push: the overlap query does not find disabled colliders, and
    // kinematic bodies do not respond to forces.
    ChangeState(true);
    ApplyDamage(info);
}

// Each matching body gets the full force, with no falloff towards the edge of the radius. At most
// 64 overlapping colliders are looked at, those of other objects included.
void RagdollManager::ApplyDamage(const DamageInfo& info) {
    engine::Collider* touched[64];
    const int n = engine::Physics::OverlapSphereNonAlloc(info.point, info.radius, touched, 64);
    for (int i = 0; i < n; ++i) {
        const bool ours = std::any_of(ragdollColliders.begin(), ragdollColliders.end(),
                                      [&](const auto& c) { return c.get() == touched[i]; });
        if (!ours) continue;
        if (engine::Rigidbody* body = touched[i]->attachedRigidbody())
            body->AddForceAtPosition(info.force, info.point);
    }
}

void RagdollManager::ChangeState(bool isActive) {
    for (const ToggleableBehaviors& b : behaviours)
        if (engine::Component* c = b.behavior.get()) c->SetEnabled(b.state == isActive);
    for (const auto& c : ragdollColliders)
        if (c) c->SetEnabled(isActive);
    bool leftPhysics = false;
    for (std::size_t i = 0; i < ragdollRigidbodies.size(); ++i) {
        engine::Rigidbody* body = ragdollRigidbodies[i].get();
        if (!body) continue;
        const bool wasKinematic = body->isKinematic;
        if (!isActive && !wasKinematic) {
            // Getting up starts from the pose the fall left.
            leftPhysics = true;
            lyingPosition_[i] = body->transform().localPosition();
            lyingRotation_[i] = body->transform().localRotation();
        }
        body->isKinematic = !isActive;
        // The bodies go on at the speed the animation moved them, so the fall picks up the motion.
        if (isActive && wasKinematic && lastDelta_ > 0)
            body->SetVelocity((last_[i] - previous_[i]) / lastDelta_);
    }
    if (isActive)
        getUp_ = getUpSeconds;  // a knock mid-way through getting up falls from where it is
    else if (leftPhysics)
        getUp_ = 0;
    RagdollStateChangedEvent.Raise(isActive);
}

void RagdollManager::GetBehaviours() {
    behaviours.clear();
    std::vector<engine::Component*> all;
    gameObject().GetComponentsInChildren(all);
    for (engine::Component* c : all) {
        // The manager would otherwise be listed with state false and disable itself when the
        // ragdoll goes on.
        if (c == this) continue;
        const bool bodyPart = dynamic_cast<engine::MeshRenderer*>(c) || dynamic_cast<engine::Collider*>(c) ||
                              dynamic_cast<engine::Rigidbody*>(c) || dynamic_cast<engine::Joint*>(c) ||
                              dynamic_cast<engine::Graphic*>(c) || dynamic_cast<engine::ParticleSystem*>(c) ||
                              dynamic_cast<engine::Camera*>(c);
        if (!bodyPart) behaviours.emplace_back(c, false);
    }
}

void RagdollManager::ToggleRagdoll() {
    // The game always runs in play; the editor's "Can't toggle while in edit mode." never applies.
    ragdollEnabled_ = !ragdollEnabled_;
    ChangeState(ragdollEnabled_);
}

void RagdollManager::TrackPose() {
    for (std::size_t i = 0; i < ragdollRigidbodies.size(); ++i)
        if (engine::Rigidbody* body = ragdollRigidbodies[i].get()) {
            previous_[i] = last_[i];
            last_[i] = body->transform().position();
        }
}

void RagdollManager::BlendGetUp() {
    getUp_ += engine::Time::deltaTime();
    const float t = getUpSeconds > 0 ? std::clamp(getUp_ / getUpSeconds, 0.0f, 1.0f) : 1.0f;
    // Eased at both ends: the body lifts off the floor gently and settles into the pose.
    const float k = t * t * (3 - 2 * t);
    // In local poses: each part moves with its parent and eases its own offset, so the limbs
    // stay joined all the way up.
    for (std::size_t i = 0; i < ragdollRigidbodies.size(); ++i)
        if (engine::Rigidbody* body = ragdollRigidbodies[i].get()) {
            engine::Transform& part = body->transform();
            part.SetLocalPosition(glm::mix(lyingPosition_[i], part.localPosition(), k));
            part.SetLocalRotation(glm::slerp(lyingRotation_[i], part.localRotation(), k));
        }
}

void RagdollManager::LateUpdate() {
    if (ragdollEnabled_) return;
    // The animation put every bone where it stands; while getting up the parts are still on
    // their way there from where they lay.
    if (gettingUp()) BlendGetUp();
    TrackPose();
    lastDelta_ = engine::Time::deltaTime();
}
