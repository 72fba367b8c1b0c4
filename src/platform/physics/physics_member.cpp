/*
 * Hands a member to its scene's physics world on enable and takes it out on disable; the cast to
 * Self selects the world's matching Add or Remove overload.
 */
#include "platform/physics/physics_member.h"

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"

namespace engine {

template <class Self, class Entry>
void PhysicsMember<Self, Entry>::OnEnable() {
    this->gameObject().scene()->template Service<PhysicsWorld>().Add(static_cast<Self&>(*this));
}

template <class Self, class Entry>
void PhysicsMember<Self, Entry>::OnDisable() {
    // With world_ null, disabling does nothing.
    if (world_) world_->Remove(static_cast<Self&>(*this));
}

// The method bodies are visible only in this source file, so another kind of member needs its own
// instantiation here to link.
template class PhysicsMember<Collider, detail::ColliderEntry>;
template class PhysicsMember<Rigidbody, detail::BodyEntry>;
template class PhysicsMember<Joint, detail::JointEntry>;

}  // namespace engine
