#pragma once
// Rigidbody: puts its object under the physics simulation, or, while kinematic, lets the
// transform drive it (it then pushes simulated bodies out of its way but feels nothing).
//
// A simulated body writes its pose back to its object after every physics step; moving the
// object by code teleports the body. The body's centre of mass is the volume-weighted centre of
// its colliders. Fields may change at any time and take effect before the next query or step.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/physics_member.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

class Rigidbody final : public PhysicsMember<Rigidbody, detail::BodyEntry> {
public:
    static constexpr const char* TypeName = "Rigidbody";
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Share of the velocity (and of the spin) lost per second, as air and joint friction would take
    // it: 0 keeps a body going; a ragdoll's limbs want some so a heap on the floor stops rocking.
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    // Below these speeds (units per second, radians per second) for a moment, a body falls asleep.
    float sleepVelocity = 0.8f;
    float sleepAngularVelocity = 1.0f;

    void Describe(Fields& f) override;

    // Velocities in world space (angular in radians per second); zero while not in the world.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity);

    // Continuous forces (newtons), acting during the next physics step.
    void AddForce(const Vec3& force);
    // A force at a world point: it pushes the centre of mass and turns the body about it.
    void AddForceAtPosition(const Vec3& force, const Vec3& position);

    // A body at rest stops being simulated until something touches or wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
};

}  // namespace engine
