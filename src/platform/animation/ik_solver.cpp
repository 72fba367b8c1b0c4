#include "platform/animation/ik_solver.h"

#include <algorithm>
#include <cmath>

#include "platform/transform.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

float AngleBetween(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kTiny || lb < kTiny) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

void RotateWorld(Transform& t, const Quat& delta) {
    t.SetRotation(glm::normalize(delta * t.rotation()));
}

Vec3 AnyPerpendicular(const Vec3& v) {
    const Vec3 axis = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, axis));
}

}  // namespace

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < kTiny || lt < kTiny) return kIdentity;
    const Vec3 f = from / lf, t = to / lt;
    const float d = glm::dot(f, t);
    if (d > 1 - 1e-7f) return kIdentity;
    if (d < -1 + 1e-7f) return glm::angleAxis(glm::pi<float>(), AnyPerpendicular(f));
    const Vec3 axis = glm::cross(f, t);
    return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, const TwoBoneGoal& goal,
                  const Vec3& straightBend) {
    const float w = std::clamp(goal.positionWeight, 0.0f, 1.0f);
    const Vec3 a = upper.position(), b = lower.position(), c = end.position();
    const float lab = glm::length(b - a), lbc = glm::length(c - b);
    if (w > 0 && lab > kTiny && lbc > kTiny) {
        const Vec3 target = c + (goal.position - c) * w;
        const Vec3 at = target - a;

        // 1. The middle joint opens or closes until the limb spans the distance to the target
        //    (law of cosines), staying in the plane it bends in now. A straight limb has no plane:
        //    its middle joint comes out toward the limb's own bend direction.
        const float reach = std::clamp(glm::length(at), std::fabs(lab - lbc) + 1e-4f, lab + lbc - 1e-4f);
        const float want =
            std::acos(std::clamp((lab * lab + lbc * lbc - reach * reach) / (2 * lab * lbc), -1.0f, 1.0f));
        const float have = AngleBetween(a - b, c - b);
        Vec3 axis = glm::cross(a - b, c - b);
        if (glm::length(axis) <= 1e-4f * lab * lbc) {
            // Closing the joint about cross(c - b, bend) swings c - b away from the bend, which
            // puts the middle joint on the bend's side of the root-end line.
            const Vec3 across = glm::cross(c - b, straightBend);
            axis = glm::length(across) > kTiny ? glm::normalize(across) : lower.right();
        } else {
            axis = glm::normalize(axis);
        }
        // Turning c - b about cross(a - b, c - b) by a positive angle opens the joint.
        RotateWorld(lower, glm::angleAxis(want - have, axis));

        // 2. The whole limb swings about its root onto the target.
        RotateWorld(upper, FromToRotation(end.position() - a, at));

        // 3. With a hint, the limb turns about the root-target line until its middle joint
        //    points at the hint.
        const float hw = std::clamp(goal.hintWeight, 0.0f, 1.0f);
        if (hw > 0 && glm::length(at) > kTiny) {
            const Vec3 line = glm::normalize(at);
            auto flat = [&](const Vec3& v) { return v - line * glm::dot(v, line); };
            const Vec3 bendNow = flat(lower.position() - a), bendWant = flat(goal.hint - a);
            if (glm::length(bendNow) > kTiny && glm::length(bendWant) > kTiny) {
                float angle = AngleBetween(bendNow, bendWant);
                if (glm::dot(glm::cross(bendNow, bendWant), line) < 0) angle = -angle;
                RotateWorld(upper, glm::angleAxis(angle * hw, line));
            }
        }
    }
    const float rw = std::clamp(goal.rotationWeight, 0.0f, 1.0f);
    if (rw > 0) end.SetRotation(glm::slerp(end.rotation(), glm::normalize(goal.rotation), rw));
}

void SolveLookAt(Transform* const* bodyBones, const float* bodyLimits, int bodyBoneCount, Transform* head,
                 float headLimit, const Vec3& target, float weight, float bodyWeight, float headWeight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0 || !head) return;
    auto turnToward = [&](Transform& bone, float share, float limitDegrees) {
        if (share <= 0) return;
        // Each bone turns so that the head's line of sight swings toward the target, as far as
        // the bone can turn. Every bone is turned once per pass, from its animated pose.
        const Vec3 eye = head->position();
        const Vec3 sight = head->forward();
        const Vec3 wanted = target - eye;
        if (glm::length(wanted) < kTiny) return;
        Quat turn = glm::slerp(kIdentity, FromToRotation(sight, wanted), std::clamp(share, 0.0f, 1.0f));
        if (turn.w < 0) turn = -turn;
        const float angle = 2 * std::acos(std::clamp(turn.w, -1.0f, 1.0f));
        const float limit = glm::radians(std::max(limitDegrees, 0.0f));
        if (angle > limit) turn = glm::slerp(kIdentity, turn, limit / angle);
        RotateWorld(bone, turn);
    };
    const int n = std::max(bodyBoneCount, 1);
    for (int i = 0; i < bodyBoneCount; ++i)
        if (bodyBones[i])
            turnToward(*bodyBones[i], weight * bodyWeight / static_cast<float>(n - i), bodyLimits[i]);
    turnToward(*head, weight * headWeight, headLimit);
}

}  // namespace engine
