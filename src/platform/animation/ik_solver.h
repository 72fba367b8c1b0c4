#pragma once
// The analytic IK the Animator runs after its clips: a two-bone limb reaching for a point with
// its middle joint bent toward a hint, and a look-at spread over the spine and the head.
#include "platform/math.h"

namespace engine {

class Transform;

// The shortest rotation that turns direction `from` onto direction `to` (identity for a zero one).
Quat FromToRotation(const Vec3& from, const Vec3& to);

struct TwoBoneGoal {
    Vec3 position{0, 0, 0};
    float positionWeight = 0;
    Quat rotation{kIdentity};
    float rotationWeight = 0;
    Vec3 hint{0, 0, 0};
    float hintWeight = 0;
};

// Turns `upper` and `lower` so that `end` reaches toward the goal (as far as the limb's length
// allows, a hair short of straight so the bend direction is never lost), the limb bending in the
// plane through the goal and the hint (or its current bend without one); then turns `end` to the
// goal's rotation by its weight. A straight limb has no bend of its own: its middle joint then
// comes out toward `straightBend` (a world direction: forward for a knee, backward for an
// elbow), or, when that is zero, bends about the middle bone's own x axis.
void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal,
                  const Vec3& straightBend = Vec3(0, 0, 0));

// Turns the body bones (each by bodyWeight shared among them) and then the head (headWeight) so
// the head's forward looks at `target`, all scaled by `weight`. No bone turns further from its
// animated pose than its limit (degrees): `bodyLimits` holds one per body bone, and a spine or a
// neck that cannot turn far enough leaves the head looking short of the target.
void SolveLookAt(Transform* const* bodyBones, const float* bodyLimits, int bodyBoneCount, Transform* head,
                 float headLimit, const Vec3& target, float weight, float bodyWeight, float headWeight);

}  // namespace engine
