#pragma once
#include "platform/physics/collider.h"

namespace engine {

// An oriented box, `size` being its full edge lengths in the object's local space.
class BoxCollider final : public Collider {
public:
    static constexpr const char* TypeName = "BoxCollider";
    Vec3 size{1, 1, 1};

    void Describe(Fields& f) override;
    ColliderShape WorldShape(const Vec3& scale) const override;
};

}  // namespace engine
