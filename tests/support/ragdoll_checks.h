#pragma once
// What a knocked-over humanoid may do, checked from its bones: how far each joint turns against
// what its body part can do, and how deep a capsule lies below the floor.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace test_support {

using engine::Quat;
using engine::Vec3;

// How far a joint is turned from its rest pose, in the body's own terms (degrees): a hinge's fold
// about its axis and anything off it; a cone's swing about its swing axis and about the axis
// across, and its twist.
struct JointTurn {
    float fold = 0, off = 0;                  // hinge
    float swingY = 0, swingZ = 0, twist = 0;  // cone
};

inline JointTurn Measure(const engine::Joint& joint) {
    // Every bone of the dummy is authored unturned, so the rest pose is the identity. A hinge's
    // angle is its own part's turn on the part it hangs from; a cone is split as the physics
    // splits it, the other part's turn seen from this one: a swing after a twist.
    const Quat own = joint.transform().rotation(), other = joint.connectedBody->transform().rotation();
    auto split = [](const Quat& q, Vec3 axis, Quat& swing) {
        axis = glm::normalize(axis);
        Quat twist = glm::normalize(Quat(q.w, axis * glm::dot(Vec3(q.x, q.y, q.z), axis)));
        if (twist.w < 0) twist = -twist;
        swing = q * glm::inverse(twist);
        if (swing.w < 0) swing = -swing;
        return glm::degrees(2 * std::atan2(glm::dot(Vec3(twist.x, twist.y, twist.z), axis), twist.w));
    };
    JointTurn t;
    Quat swing;
    if (auto* hinge = dynamic_cast<const engine::HingeJoint*>(&joint)) {
        t.fold = split(glm::inverse(other) * own, hinge->axis, swing);
        t.off = glm::degrees(2 * std::acos(std::min(swing.w, 1.0f)));
    } else if (auto* cone = dynamic_cast<const engine::CharacterJoint*>(&joint)) {
        t.twist = split(glm::inverse(own) * other, cone->axis, swing);
        const Vec3 x = glm::normalize(cone->axis);
        const Vec3 y = glm::normalize(cone->swingAxis - x * glm::dot(cone->swingAxis, x));
        const float angle = glm::degrees(2 * std::acos(std::min(swing.w, 1.0f)));
        const Vec3 v(swing.x, swing.y, swing.z);
        const Vec3 n = glm::length(v) > 1e-6f ? glm::normalize(v) : y;
        t.swingY = angle * glm::dot(n, y);
        t.swingZ = angle * glm::dot(n, glm::cross(x, y));
    }
    return t;
}

// What each joint of a body can do, from its rest pose (degrees). The physics limits are authored
// inside these, so that the give of a limit under a hard landing stays within the body's range.
struct BodyRange {
    const char* part;
    float foldMin, foldMax;       // a knee or an elbow: folding one way only
    float swingY, swingZ, twist;  // a hip, a shoulder, the spine, the neck: a cone and a twist
};
// clang-format off
inline constexpr BodyRange kRanges[] = {
    {"Chest",         0, 0,   50, 40, 45},  // the spine: bending, leaning, turning
    {"Head",          0, 0,   65, 50, 80},  // the neck: nodding, tilting, turning
    {"LeftUpperArm",  0, 0,  100, 80, 70},  // the shoulders
    {"RightUpperArm", 0, 0,  100, 80, 70},
    {"LeftUpperLeg",  0, 0,   80, 50, 45},  // the hips
    {"RightUpperLeg", 0, 0,   80, 50, 45},
    {"LeftLowerArm", -5, 155, 0, 0, 0},     // the elbows
    {"RightLowerArm", -5, 155, 0, 0, 0},
    {"LeftLowerLeg", -5, 155, 0, 0, 0},     // the knees
    {"RightLowerLeg", -5, 155, 0, 0, 0},
};
// clang-format on

// How far past its body part's range a joint is (degrees; 0 or less: within it), and which way.
inline std::pair<float, std::string> BeyondRange(const engine::Joint& joint) {
    const std::string name = joint.gameObject().name();
    const BodyRange* range = nullptr;
    for (const BodyRange& r : kRanges)
        if (name == r.part) range = &r;
    if (!range) return {1e9f, name + " has no range"};
    const JointTurn t = Measure(joint);
    std::pair<float, std::string> worst{-1e9f, ""};
    auto check = [&](float beyond, const char* how) {
        if (beyond > worst.first) worst = {beyond, name + " " + how};
    };
    if (dynamic_cast<const engine::HingeJoint*>(&joint)) {
        check(range->foldMin - t.fold, "bent the wrong way");
        check(t.fold - range->foldMax, "folded too far");
        check(t.off - 10, "bent sideways");  // a hinge holds its axis, give or take
    } else {
        check(std::fabs(t.twist) - range->twist, "twisted too far");
        const float a = t.swingY / range->swingY, b = t.swingZ / range->swingZ;
        check((std::sqrt(a * a + b * b) - 1) * std::min(range->swingY, range->swingZ), "swung too far");
    }
    return worst;
}

// The lowest point of a capsule, in world space.
inline float Bottom(const engine::CapsuleCollider& capsule) {
    const engine::Transform& t = capsule.transform();
    Vec3 along(0, 0, 0);
    along[static_cast<int>(capsule.direction)] = std::max(capsule.height / 2 - capsule.radius, 0.0f);
    const float a = t.TransformPoint(capsule.center + along).y,
                b = t.TransformPoint(capsule.center - along).y;
    return std::min(a, b) - capsule.radius;
}

}  // namespace test_support
