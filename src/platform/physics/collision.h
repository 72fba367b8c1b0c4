#pragma once
// What a component learns about a new solid contact (Component::OnCollisionEnter).
#include "platform/math.h"

namespace engine {

class Collider;

struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    Collider* thisCollider = nullptr;  // the collider of the object being told
    Vec3 point{0, 0, 0};               // where the two touch, in world space
    Vec3 normal{0, 0, 0};              // unit vector from the other collider towards this one
};

}  // namespace engine
