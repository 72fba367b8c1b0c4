/*
 * Passes the body's settings to a Fields visitor by name; velocities and the sleeping state are
 * not among them.
 */
#include "platform/physics/rigidbody.h"

#include "platform/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace engine {

void Rigidbody::Describe(Fields& f) {
    // The key is a separate string, so renaming the member leaves it unchanged.
    f("mass", mass);
    f("isKinematic", isKinematic);
    f("useGravity", useGravity);
    f("linearDamping", linearDamping);
    f("angularDamping", angularDamping);
    f("sleepVelocity", sleepVelocity);
    f("sleepAngularVelocity", sleepAngularVelocity);
}

}  // namespace engine
