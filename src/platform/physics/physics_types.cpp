/*
 * Binds the concrete collider, body and joint classes to string names in the registry the caller
 * passes in.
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
    // The names are literals, not derived from the classes, so renaming a class leaves its
    // registered name as it was until the string is edited too.
    registry.RegisterComponent<SphereCollider>("SphereCollider");
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    registry.RegisterComponent<Rigidbody>("Rigidbody");
    registry.RegisterComponent<FixedJoint>("FixedJoint");
    registry.RegisterComponent<HingeJoint>("HingeJoint");
    registry.RegisterComponent<CharacterJoint>("CharacterJoint");
}

}  // namespace engine
