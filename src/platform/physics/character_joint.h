#pragma once
#include "platform/physics/joint.h"

namespace engine {

// A ball-and-socket joint for ragdoll limbs: the bodies share the anchor point and turn freely
// about it, or, with limits, twist about `axis` by at most `twistLimit` either way and swing it
// inside an elliptic cone: `swing1Limit` about `swingAxis`, `swing2Limit` about the axis
// perpendicular to both. Angles in degrees, from the rest pose, read when the joint connects.
class CharacterJoint final : public Joint {
public:
    static constexpr const char* TypeName = "CharacterJoint";
    Vec3 axis{1, 0, 0};       // twist axis, in the object's local space
    Vec3 swingAxis{0, 1, 0};  // in the object's local space
    bool useLimits = true;
    float swing1Limit = 40;
    float swing2Limit = 40;
    float twistLimit = 20;

    void Describe(Fields& f) override;
};

}  // namespace engine
