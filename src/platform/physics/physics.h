#pragma once
// Physics queries on the running scene (Scene::Current()). They allocate nothing: results go to
// the caller's buffer and the count written comes back. Layer mask bit i selects layer i; ~0u
// selects every layer. Disabled colliders and colliders of inactive objects are never found.
// Transforms moved since the last frame are seen at once.
#include <cstdint>

#include "platform/math.h"

namespace engine {

class Collider;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};   // on the collider's surface, world space
    Vec3 normal{0, 0, 0};  // the surface normal there, out of the collider
    float distance = 0;    // along the cast, from its origin
};

namespace Physics {

inline constexpr std::uint32_t kAllLayers = ~0u;
inline constexpr float kStandardGravity = 9.81f;  // every world starts with (0, -9.81, 0)

// Sweeps a sphere from `origin` along `direction` for `maxDistance` and writes the colliders it
// meets, closest first; at most `capacity`, the closest ones when more qualify. A collider that
// already overlaps the sphere at the origin counts at distance 0.
int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, RaycastHit* hits, int capacity,
                       float maxDistance, std::uint32_t layerMask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);

// The colliders overlapping a sphere or an oriented box, at most `capacity`, in the engine's order.
int OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity,
                          std::uint32_t layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::Collide);
int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, Quat orientation, Collider** results, int capacity,
                       std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

// The first collider along a ray, if any within `maxDistance`.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
             std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

Vec3 gravity();
void SetGravity(Vec3 gravity);

}  // namespace Physics
}  // namespace engine
