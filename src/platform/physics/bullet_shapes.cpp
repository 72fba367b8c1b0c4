// Collider shapes as Bullet shapes. They are resized in place, never rebuilt, when only their
// dimensions change: the player's ball stretches every frame of its flight, and a new shape
// would cost an allocation (and the pair caches) each time.
#include <algorithm>

#include "platform/physics/internal/bullet_world.h"

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265358979f;
// Bullet rounds a box's edges by its margin; small boxes get a smaller one so they keep their size.
constexpr float kBoxMargin = 0.04f;

float CylinderHalfHeight(const ColliderShape& s) {
    return std::max(0.0f, s.height * 0.5f - s.radius);
}

void SetCapsule(btCapsuleShape& capsule, float radius, float halfHeight) {
    btVector3 dims(radius, radius, radius);
    dims[capsule.getUpAxis()] = halfHeight;
    capsule.setImplicitShapeDimensions(dims);
    // A capsule's margin is its radius; rescaling by one makes Bullet read it again.
    capsule.setLocalScaling(btVector3(1, 1, 1));
}

}  // namespace

void SetHalfExtents(btBoxShape& box, const btVector3& halfExtents) {
    btScalar margin = std::min(kBoxMargin, 0.1f * halfExtents[halfExtents.minAxis()]);
    box.btConvexInternalShape::setMargin(margin);
    box.setImplicitShapeDimensions(halfExtents - btVector3(margin, margin, margin));
}

std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
            SetHalfExtents(*box, btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            return box;
        }
        case ColliderShape::Kind::Capsule: {
            float height = 2 * CylinderHalfHeight(s);
            std::unique_ptr<btCapsuleShape> capsule;
            if (s.axis == Axis::X)
                capsule = std::make_unique<btCapsuleShapeX>(s.radius, height);
            else if (s.axis == Axis::Z)
                capsule = std::make_unique<btCapsuleShapeZ>(s.radius, height);
            else
                capsule = std::make_unique<btCapsuleShape>(s.radius, height);
            return capsule;
        }
    }
    return nullptr;
}

bool SameKind(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && (a.kind != ColliderShape::Kind::Capsule || a.axis == b.axis);
}

void Resize(btConvexInternalShape& shape, const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            static_cast<btSphereShape&>(shape).setUnscaledRadius(s.radius);
            break;
        case ColliderShape::Kind::Box:
            SetHalfExtents(static_cast<btBoxShape&>(shape),
                           btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
            break;
        case ColliderShape::Kind::Capsule:
            SetCapsule(static_cast<btCapsuleShape&>(shape), s.radius, CylinderHalfHeight(s));
            break;
    }
}

float Volume(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Box:
            return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Capsule:
            return kPi * s.radius * s.radius * (2 * CylinderHalfHeight(s) + 4.0f / 3.0f * s.radius);
    }
    return 0;
}

}  // namespace engine::detail
