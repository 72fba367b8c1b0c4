// The queries on Bullet. Nothing here allocates: shapes live on the stack, Bullet's collision
// algorithms come from its preallocated pools, and results go straight to the caller's buffer.
// Bodies' compound shapes are opened here part by part, so that a ragdoll bone's collider is
// found as itself, and so that Bullet's compound algorithms (which do allocate) stay out of it.
#include <algorithm>
#include <cmath>

#include "platform/physics/internal/bullet_convert.h"
#include "platform/physics/internal/bullet_world.h"

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ToBt;
using detail::ToVec3;

namespace {

// Longer casts are cut here: Bullet's arithmetic has no use for infinity.
constexpr float kMaxCastDistance = 1e5f;

bool Selected(const Collider& collider, std::uint32_t layerMask, QueryTriggers triggers) {
    if (collider.isTrigger && triggers == QueryTriggers::Ignore) return false;
    int layer = collider.gameObject().layer();
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u) != 0;
}

// Calls `part(shape, pose, index, entry)` for each selected collider behind a collision object
// (the collider itself, or each part of a body's compound) until it returns false.
template <class F>
bool ForEachSelectedPart(const btCollisionObject& object, std::uint32_t layerMask, QueryTriggers triggers,
                         F&& part) {
    if (object.getUserIndex() == detail::kColliderObject) {
        auto& entry = *static_cast<ColliderEntry*>(object.getUserPointer());
        return !Selected(*entry.collider, layerMask, triggers) ||
               part(*object.getCollisionShape(), object.getWorldTransform(), -1, entry);
    }
    if (object.getUserIndex() == detail::kBodyObject) {
        auto& body = *static_cast<BodyEntry*>(object.getUserPointer());
        for (int i = 0; i < static_cast<int>(body.children.size()); ++i) {
            ColliderEntry* entry = body.children[static_cast<std::size_t>(i)];
            if (entry && Selected(*entry->collider, layerMask, triggers) &&
                !part(*body.compound->getChildShape(i),
                      object.getWorldTransform() * body.compound->getChildTransform(i), i, *entry))
                return false;
        }
    }
    return true;
}

template <class F>
class AabbVisitor final : public btBroadphaseAabbCallback {
public:
    explicit AabbVisitor(F& visit) : visit_(visit) {}
    bool process(const btBroadphaseProxy* proxy) override {
        return visit_(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    F& visit_;
};

// Visits every collision object whose bounds a swept shape may touch.
template <class F>
class SweepVisitor final : public btBroadphaseRayCallback {
public:
    SweepVisitor(const btVector3& from, const btVector3& to, F& visit) : visit_(visit) {
        btVector3 way = to - from;
        btVector3 unit = way.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = unit.dot(way);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit_(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    F& visit_;
};

// The deepest point where the query shape (body 0) overlaps one collider shape (body 1).
class OverlapResult final : public btManifoldResult {
public:
    using btManifoldResult::btManifoldResult;

    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        if (depth > 0 || (found && depth >= deepest)) return;
        // Some algorithms take the pair the other way round; the manifold says which.
        bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        found = true;
        deepest = depth;
        pointOnCollider = swapped ? pointOnB + normalOnB * depth : pointOnB;
        normalTowardsQuery = swapped ? -normalOnB : normalOnB;
    }

    bool found = false;
    btScalar deepest = 0;
    btVector3 pointOnCollider{0, 0, 0};
    btVector3 normalTowardsQuery{0, 0, 0};
};

// The first contact of one cast with one shape, from Bullet's general convex caster.
class FirstContact final : public btCollisionWorld::ConvexResultCallback {
public:
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        found = true;
        point = result.m_hitPointLocal;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    bool found = false;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

class ClosestRayCallback final : public btCollisionWorld::RayResultCallback {
public:
    ClosestRayCallback(std::uint32_t layerMask, QueryTriggers triggers)
        : layerMask_(layerMask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object.getUserIndex() == detail::kColliderObject)
            return Selected(*detail::ColliderOf(object, -1)->collider, layerMask_, triggers_);
        return object.getUserIndex() == detail::kBodyObject;  // its parts are sorted out one by one
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* entry = detail::ColliderOf(*result.m_collisionObject, part);
        if (!entry || !Selected(*entry->collider, layerMask_, triggers_) ||
            result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hit = entry;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    ColliderEntry* hit = nullptr;
    btVector3 normal{0, 0, 0};

private:
    std::uint32_t layerMask_;
    QueryTriggers triggers_;
};

// Where a sphere of radius `r`, moving from `from` along the unit vector `unit`, first touches a
// sphere of radius `R` at `center`: solved exactly, for this is every shot's hot path. False when
// it misses within `length`, or when the two already overlap at the start (the start-overlap
// pass reports those).
bool SweepSphereAtSphere(const btVector3& from, const btVector3& unit, btScalar length, btScalar r,
                         const btVector3& center, btScalar R, btScalar& distance, btVector3& point,
                         btVector3& normal) {
    btVector3 away = from - center;
    btScalar reach = r + R;
    btScalar c = away.length2() - reach * reach;
    btScalar b = away.dot(unit);
    if (c <= 0 || b >= 0) return false;
    btScalar discriminant = b * b - c;
    if (discriminant < 0) return false;
    distance = -b - std::sqrt(discriminant);
    if (distance > length) return false;
    normal = (from + unit * distance - center) / reach;
    point = center + normal * R;
    return true;
}

btTransform At(const Vec3& position) {
    return btTransform(btQuaternion::getIdentity(), ToBt(position));
}

Vec3 UnitOr(const btVector3& v, const Vec3& fallback) {
    return v.length2() > 1e-12f ? ToVec3(v.normalized()) : fallback;
}

// Calls `visit(entry, pointOnCollider, normalTowardsQuery)` for each selected collider that
// `shape` at `pose` overlaps, until it returns false.
template <class Visit>
void ForEachOverlap(PhysicsWorld::Impl& w, const btConvexShape& shape, const btTransform& pose,
                    std::uint32_t layerMask, QueryTriggers triggers, Visit&& visit) {
    // Bullet's algorithms read a few settings off the query's collision object.
    w.queryObject.setCollisionShape(const_cast<btConvexShape*>(&shape));
    w.queryObject.setWorldTransform(pose);
    btCollisionObjectWrapper query(nullptr, &shape, &w.queryObject, pose, -1, -1);
    bool more = true;  // the broadphase goes on regardless of what its callback answers
    auto candidate = [&](const btCollisionObject& object) {
        if (!more) return false;
        more = ForEachSelectedPart(
            object, layerMask, triggers,
            [&](const btCollisionShape& part, const btTransform& partPose, int index, ColliderEntry& entry) {
                btCollisionObjectWrapper target(nullptr, &part, &object, partPose, -1, index);
                btCollisionAlgorithm* algorithm =
                    w.dispatcher.findAlgorithm(&query, &target, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
                if (!algorithm) return true;
                OverlapResult result(&query, &target);
                algorithm->processCollision(&query, &target, w.world.getDispatchInfo(), &result);
                algorithm->~btCollisionAlgorithm();
                w.dispatcher.freeCollisionAlgorithm(algorithm);
                return !result.found || visit(entry, result.pointOnCollider, result.normalTowardsQuery);
            });
        return more;
    };
    AabbVisitor visitor(candidate);
    btVector3 min, max;
    shape.getAabb(pose, min, max);
    w.broadphase.aabbTest(min, max, visitor);
}

}  // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, Collider** results, int capacity,
                                std::uint32_t layerMask, QueryTriggers triggers) {
    if (!results || capacity <= 0) return 0;
    impl_->Sync();
    btSphereShape sphere(std::max(radius, 0.0f));
    int count = 0;
    ForEachOverlap(*impl_, sphere, At(center), layerMask, triggers, [&](ColliderEntry& entry, auto&, auto&) {
        results[count++] = entry.collider;
        return count < capacity;
    });
    return count;
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                             Collider** results, int capacity, std::uint32_t layerMask,
                             QueryTriggers triggers) {
    if (!results || capacity <= 0) return 0;
    impl_->Sync();
    btBoxShape box(btVector3(1, 1, 1));
    detail::SetHalfExtents(box, ToBt(glm::abs(halfExtents)));
    Quat rotation = glm::length(orientation) > 0 ? glm::normalize(orientation) : kIdentity;
    int count = 0;
    ForEachOverlap(*impl_, box, ToBt(center, rotation), layerMask, triggers,
                   [&](ColliderEntry& entry, auto&, auto&) {
                       results[count++] = entry.collider;
                       return count < capacity;
                   });
    return count;
}

int PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hits,
                             int capacity, float maxDistance, std::uint32_t layerMask,
                             QueryTriggers triggers) {
    if (!hits || capacity <= 0) return 0;
    impl_->Sync();
    float length = glm::length(direction);
    Vec3 unit = length > 0 ? direction / length : Vec3(0, 0, 1);
    int count = 0;
    // The buffer stays sorted by distance and keeps the closest hits when it is full.
    auto insert = [&](const RaycastHit& hit) {
        for (int i = 0; i < count; ++i)
            if (hits[i].collider == hit.collider) return;
        if (count == capacity && !(hit.distance < hits[count - 1].distance)) return;
        int at = count < capacity ? count++ : capacity - 1;
        for (; at > 0 && hits[at - 1].distance > hit.distance; --at) hits[at] = hits[at - 1];
        hits[at] = hit;
    };

    btSphereShape sphere(std::max(radius, 0.0f));
    btTransform from = At(origin);
    ForEachOverlap(*impl_, sphere, from, layerMask, triggers,
                   [&](ColliderEntry& entry, const btVector3& point, const btVector3& normal) {
                       insert({entry.collider, ToVec3(point), UnitOr(normal, -unit), 0});
                       return true;
                   });

    float distance = std::min(maxDistance, kMaxCastDistance);
    if (!(length > 0) || !(distance > 0)) return count;
    btTransform to = At(origin + unit * distance);
    btVector3 way = ToBt(unit);
    auto sweep = [&](const btCollisionObject& object) {
        ForEachSelectedPart(
            object, layerMask, triggers,
            [&](const btCollisionShape& part, const btTransform& pose, int, ColliderEntry& entry) {
                btScalar along = 0;
                btVector3 point, normal;
                if (part.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                    if (!SweepSphereAtSphere(
                            from.getOrigin(), way, distance, sphere.getRadius(), pose.getOrigin(),
                            static_cast<const btSphereShape&>(part).getRadius(), along, point, normal))
                        return true;
                } else {
                    FirstContact contact;
                    btCollisionWorld::objectQuerySingle(
                        &sphere, from, to, const_cast<btCollisionObject*>(&object), &part, pose, contact, 0);
                    if (!contact.found) return true;
                    along = contact.m_closestHitFraction * distance;
                    point = contact.point;
                    normal = contact.normal;
                }
                insert({entry.collider, ToVec3(point), UnitOr(normal, -unit), along});
                return true;
            });
    };
    SweepVisitor visitor(from.getOrigin(), to.getOrigin(), sweep);
    btVector3 reach(sphere.getRadius(), sphere.getRadius(), sphere.getRadius());
    impl_->broadphase.rayTest(from.getOrigin(), to.getOrigin(), visitor, -reach, reach);
    return count;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    float length = glm::length(direction);
    float distance = std::min(maxDistance, kMaxCastDistance);
    if (!(length > 0) || !(distance > 0)) return false;
    impl_->Sync();
    Vec3 unit = direction / length;
    ClosestRayCallback callback(layerMask, triggers);
    impl_->world.rayTest(ToBt(origin), ToBt(origin + unit * distance), callback);
    if (!callback.hit) return false;
    hit.collider = callback.hit->collider;
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = origin + unit * hit.distance;
    hit.normal = UnitOr(callback.normal, -unit);
    return true;
}

}  // namespace engine
