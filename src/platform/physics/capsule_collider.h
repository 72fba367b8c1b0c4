#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A capsule along one local axis: `height` runs cap to cap, so a height below 2 × radius is a
// sphere. The scale along the axis stretches the height; the larger of the other two the radius.
class CapsuleCollider final : public Collider {
public:
    static constexpr const char* TypeName = "CapsuleCollider";
    float radius = 0.5f;
    float height = 2.0f;
    Axis direction = Axis::Y;

    void Describe(Fields& f) override;
    ColliderShape WorldShape(const Vec3& scale) const override;
};

}  // namespace engine
