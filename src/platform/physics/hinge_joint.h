#pragma once
#include "platform/physics/joint.h"

namespace engine {

// Lets the bodies turn about one axis through the anchor, like a door on its hinge. The angle
// is measured from the rest pose; limits are read when the joint connects.
class HingeJoint final : public Joint {
public:
    static constexpr const char* TypeName = "HingeJoint";
    Vec3 axis{1, 0, 0};  // in the object's local space
    bool useLimits = false;
    float minAngle = 0;  // degrees
    float maxAngle = 0;  // degrees

    void Describe(Fields& f) override;
};

}  // namespace engine
