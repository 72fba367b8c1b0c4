/*
 * Each call looks up the current scene's PhysicsWorld afresh and forwards its arguments to it. No
 * world is cached here, so after a scene change the next call reaches the new scene's world. With
 * no current scene, the queries report nothing found and leave the caller's buffers untouched.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace engine::Physics {
namespace {
// Null when no scene is current, so the callers below test the pointer before using it.
PhysicsWorld* World() {
    Scene* scene = Scene::Current();
    return scene ? &scene->Service<PhysicsWorld>() : nullptr;
}
}  // namespace

int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, RaycastHit* hits, int capacity,
                       float maxDistance, std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = World();
    return world ? world->SphereCast(origin, radius, direction, hits, capacity, maxDistance, layerMask,
                                     triggers)
                 : 0;
}

int OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity,
                          std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = World();
    return world ? world->OverlapSphere(center, radius, results, capacity, layerMask, triggers) : 0;
}

int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Quat orientation, Collider** results, int capacity,
                       std::uint32_t layerMask, QueryTriggers triggers) {
    PhysicsWorld* world = World();
    return world ? world->OverlapBox(center, halfExtents, orientation, results, capacity, layerMask, triggers)
                 : 0;
}

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
             QueryTriggers triggers) {
    PhysicsWorld* world = World();
    // Without a world the && stops early and `hit` keeps what the caller had in it.
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

Vec3 gravity() {
    PhysicsWorld* world = World();
    return world ? world->gravity() : Vec3(0, -kStandardGravity, 0);
}

void SetGravity(Vec3 gravity) {
    // Without a current scene the value is dropped, not held for a later world, and gravity() goes
    // on returning the default.
    if (PhysicsWorld* world = World()) world->SetGravity(gravity);
}

}  // namespace engine::Physics
