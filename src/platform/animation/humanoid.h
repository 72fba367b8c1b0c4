#pragma once
// The humanoid skeleton: the bones an Animator may map to scene objects, and the limb goals and
// hints of its IK. Bones are authored facing the character's forward (+Z) with +Y up in their
// own space, as primitive dummies naturally are.
#include <array>

#include "platform/fields.h"

namespace engine {

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LastBone,
};
inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

template <>
struct EnumNames<HumanBodyBones> {
    static constexpr std::array names{
        "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperLeg",
        "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot", "LeftUpperArm",
        "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand",
    };
};

// The limbs' end effectors and the joints they bend at, numbered alike.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };
inline constexpr int kIKGoalCount = 4;

template <>
struct EnumNames<AvatarIKGoal> {
    static constexpr std::array names{"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
};
template <>
struct EnumNames<AvatarIKHint> {
    static constexpr std::array names{"LeftKnee", "RightKnee", "LeftElbow", "RightElbow"};
};

// The three bones of a goal's limb: upper, lower, end.
inline std::array<HumanBodyBones, 3> LimbBones(AvatarIKGoal goal) {
    using B = HumanBodyBones;
    switch (goal) {
        case AvatarIKGoal::LeftFoot:
            return {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot};
        case AvatarIKGoal::RightFoot:
            return {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
        case AvatarIKGoal::LeftHand:
            return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
        case AvatarIKGoal::RightHand:
            break;
    }
    return {B::RightUpperArm, B::RightLowerArm, B::RightHand};
}

}  // namespace engine
