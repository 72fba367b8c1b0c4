/*
 * Passes collider settings to a Fields visitor, finds the body a collider moves with, and turns
 * local dimensions and a world scale into a ColliderShape. Fields a kind doesn't use keep their
 * defaults, so equal dimensions compare equal. The centre is not in the shape.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"

namespace engine {

void Collider::Describe(Fields& f) {
    f("isTrigger", isTrigger);
    f("center", center);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A disabled body doesn't end the walk; an active one further up is still found.
    for (SceneObject* o = &gameObject(); o; o = o->parent())
        if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void SphereCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", radius);
}

ColliderShape SphereCollider::WorldShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // A sphere can't stretch, so the largest scale wins: radius 0.5 under (1, -3, 2) gives 1.5.
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

void BoxCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("size", size);
}

ColliderShape BoxCollider::WorldShape(const Vec3& scale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = glm::abs(size * scale) * 0.5f;
    return shape;
}

void CapsuleCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("radius", radius);
    f("height", height);
    f("direction", direction);
}

ColliderShape CapsuleCollider::WorldShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    // Clamped because it indexes the scale below.
    int along = std::clamp(static_cast<int>(direction), 0, 2);
    float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = static_cast<Axis>(along);
    shape.radius = std::abs(radius) * across;
    // Radius 0.5 and height 2 along Y under (1, 1, 3) give radius 1.5, so height rises from 2 to
    // 3.
    shape.height = std::max(std::abs(height) * s[along], 2 * shape.radius);
    return shape;
}

}  // namespace engine
