/*
 * Enters the concrete colliders, the body and the joints in the type registry it is given, one
 * call per class.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/type_registry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // The class is passed as a template argument, not an object; Collider, the base of
    // SphereCollider, is not entered itself.
    registry.Register<SphereCollider>();
    registry.Register<BoxCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<Rigidbody>();
    registry.Register<FixedJoint>();
    registry.Register<HingeJoint>();
    registry.Register<CharacterJoint>();
}

}  // namespace engine
