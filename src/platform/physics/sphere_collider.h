#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A sphere; a non-uniform scale grows it by its largest axis.
class SphereCollider final : public Collider {
public:
    static constexpr const char* TypeName = "SphereCollider";
    float radius = 0.5f;

    void Describe(Fields& f) override;
    ColliderShape WorldShape(const Vec3& scale) const override;
};

}  // namespace engine
