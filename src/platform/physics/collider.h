#pragma once
// Collider: the physical shape of a scene object, seen by contacts, triggers and queries.
//
// A collider is in the physics world while it is active and enabled. Its layer is its object's
// layer. Every field may change at any time; the world reads them again before the next query
// or physics step. The object's world scale scales the shape.
//
// Which body a collider moves with: the nearest Rigidbody (active and enabled) on its own
// object or an ancestor. A solid collider becomes part of that body's shape, so colliders on
// child objects without a body of their own move, collide and weigh with the parent's body (the
// body's mass spreads over them by volume when they join or leave). A trigger never becomes part
// of a body: it follows its own transform, and it ignores the colliders of the body it moves
// with. Colliders without a body stay where their transforms put them: they block simulated
// bodies and can fire triggers, but two of them never report a solid contact.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/physics_member.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderEntry;
}

// A collider's shape in world units, the object's scale already applied.
struct ColliderShape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    float radius = 0;           // sphere, capsule
    Vec3 halfExtents{0, 0, 0};  // box
    float height = 0;           // capsule, cap to cap, never less than 2 × radius
    Axis axis = Axis::Y;        // capsule
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public PhysicsMember<Collider, detail::ColliderEntry> {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // in the object's local space

    void Describe(Fields& f) override;

    // The body this collider moves with, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // The shape under a world scale (the object's lossy scale).
    virtual ColliderShape WorldShape(const Vec3& scale) const = 0;
};

}  // namespace engine
