// Rigidbody's calls into the simulation. Each first brings the world up to date, so that a
// switch of `isKinematic` or a new collider made just before counts.
#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

using detail::ToBt;
using detail::ToVec3;

// Zero while the component is in no world: PhysicsWorld::Remove clears `entry_`.
Vec3 Rigidbody::velocity() const {
    return entry_ ? ToVec3(entry_->body->getLinearVelocity()) : Vec3(0, 0, 0);
}

Vec3 Rigidbody::angularVelocity() const {
    return entry_ ? ToVec3(entry_->body->getAngularVelocity()) : Vec3(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!entry_) return;
    world_->Refresh();
    // `kinematic` is the copy Configure takes of `isKinematic` during the sync, so it is tested
    // only after Refresh.
    if (entry_->kinematic) return;
    entry_->body->setLinearVelocity(ToBt(v));
    entry_->body->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
    if (!entry_) return;
    world_->Refresh();
    if (entry_->kinematic) return;
    entry_->body->setAngularVelocity(ToBt(v));
    entry_->body->activate(true);
}

void Rigidbody::AddForce(const Vec3& force) {
    if (!entry_) return;
    world_->Refresh();
    if (entry_->kinematic) return;
    // Held here because Bullet clears a body's forces after each step. Step applies the sum again
    // in each one: a 0.03 s frame without joints runs two of 0.015 s, both under the full force.
    entry_->pendingForce += ToBt(force);
    entry_->body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position) {
    if (!entry_) return;
    world_->Refresh();
    if (entry_->kinematic) return;
    // World-space lever from the centre of mass, which a new collider may shift. A force (0, 10,
    // 0) applied 2 along x adds torque (0, 0, 20).
    btVector3 arm = ToBt(position) - entry_->body->getCenterOfMassPosition();
    entry_->pendingForce += ToBt(force);
    entry_->pendingTorque += arm.cross(ToBt(force));
    entry_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!entry_) return;
    world_->Refresh();
    if (entry_->kinematic) return;
    // Left in place, the old velocity would resume on waking.
    entry_->body->setLinearVelocity(btVector3(0, 0, 0));
    entry_->body->setAngularVelocity(btVector3(0, 0, 0));
    entry_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Also restarts the sleep delay; a kinematic body keeps its DISABLE_DEACTIVATION state.
    if (entry_) entry_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return entry_ && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
