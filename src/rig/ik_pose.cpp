/*
 * Finds stored limb goals by bone and checks pose sequences as they load. OnLoaded rejects a
 * sequence with an empty entry, so users of a loaded one need not test each pose for null.
 */
#include "rig/ik_pose.h"

#include "platform/fields.h"

void IKControlDescription::Describe(engine::Fields& f) {
    f("bone", bone);
    f("position", position);
    f("rotation", rotation);
    f("hasHint", hasHint);
    f("hintPosition", hintPosition);
}

engine::AvatarIKHint IKControlDescription::hint() const {
    switch (bone) {
        case engine::AvatarIKGoal::LeftFoot:
            return engine::AvatarIKHint::LeftKnee;
        case engine::AvatarIKGoal::LeftHand:
            return engine::AvatarIKHint::LeftElbow;
        case engine::AvatarIKGoal::RightFoot:
            return engine::AvatarIKHint::RightKnee;
        case engine::AvatarIKGoal::RightHand:
            break;
    }
    // Reached for the right hand, and for any value outside the four goals.
    return engine::AvatarIKHint::RightElbow;
}

// Returns the first match, as a pointer into ikControls that holds only while that list is
// unchanged.
const IKControlDescription* IKPose::Find(engine::AvatarIKGoal goal) const {
    for (const IKControlDescription& d : ikControls)
        if (d.bone == goal) return &d;
    return nullptr;
}

void IKPose::Describe(engine::Fields& f) {
    f("ikControls", ikControls);
}

void IKPoseSequence::Describe(engine::Fields& f) {
    f("poses", poses);
}

void IKPoseSequence::OnLoaded() {
    // The index goes into the message so the author can find the gap; a sequence with no poses at
    // all passes.
    for (std::size_t i = 0; i < poses.size(); ++i)
        if (!poses[i]) throw engine::AssetError(path() + ": poses[" + std::to_string(i) + "] is empty");
}
