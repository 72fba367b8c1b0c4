/*
 * Passes joint settings to a Fields visitor, the shared ones first; a joint type without its own
 * Describe, such as FixedJoint, passes just those.
 */
#include "platform/physics/joint.h"

#include "platform/fields.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene.h"

namespace engine {

void Joint::Describe(Fields& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
}

void HingeJoint::Describe(Fields& f) {
    Joint::Describe(f);
    f("axis", axis);
    // The angles are passed even when limits are off, so they survive toggling.
    f("useLimits", useLimits);
    f("minAngle", minAngle);
    f("maxAngle", maxAngle);
}

void CharacterJoint::Describe(Fields& f) {
    Joint::Describe(f);
    f("axis", axis);
    f("swingAxis", swingAxis);
    f("useLimits", useLimits);
    // Limits go through in degrees, unclamped.
    f("swing1Limit", swing1Limit);
    f("swing2Limit", swing2Limit);
    f("twistLimit", twistLimit);
}

}  // namespace engine
