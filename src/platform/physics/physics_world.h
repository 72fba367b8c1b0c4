#pragma once
// PhysicsWorld: the scene's physics, a scene service (scene.Service<PhysicsWorld>()).
//
// Colliders, bodies and joints join it when they become active and enabled and leave when they
// stop. In the physics stage of every frame it steps the simulation by the frame time (when some
// body is simulated), writes the simulated bodies' poses back to their objects, and tells both
// objects of every pair that started touching this frame: OnTriggerEnter when either collider is
// a trigger, OnCollisionEnter for two solid colliders of which at least one moves with a
// simulated body. Each notification goes to every component (enabled or not) of the object
// carrying the collider.
#include <cstdint>
#include <memory>

#include "platform/math.h"
#include "platform/physics/physics.h"
#include "platform/scene.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);

    void OnPhysicsStage() override;

    // The queries behind the Physics functions, on this world.
    int SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hits, int capacity,
                   float maxDistance, std::uint32_t layerMask, QueryTriggers triggers);
    int OverlapSphere(const Vec3& center, float radius, Collider** results, int capacity,
                      std::uint32_t layerMask, QueryTriggers triggers);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, Collider** results,
                   int capacity, std::uint32_t layerMask, QueryTriggers triggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggers triggers);

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    template <class Self, class Entry>
    friend class PhysicsMember;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    // Brings the simulation up to date with the scene before a body is read or pushed.
    void Refresh();

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
