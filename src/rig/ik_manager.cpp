/*
 * Writes look-at, limb goals, hints and bone rotations into the Animator each time it reports an
 * IK pass. OnCreate finds the Animator and subscribes to it; the setters only change fields, which
 * the next pass reads. A pass raises BeforeIKPass first, so listeners can still adjust targets and
 * weights for that same pass, and raises AfterIKPass once everything is written.
 */
#include "rig/ik_manager.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/scene_object.h"

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::HumanBodyBones;

void IKControl::Describe(engine::Fields& f) {
    f("bone", bone);
    f("target", target);
    f("hint", hint);
    f("ikActive", ikActive);
    f("weight", weight);
    f("positionWeight", positionWeight);
    f("rotationWeight", rotationWeight);
}

// Feet bend at the knee and hands at the elbow. The right hand takes the default branch, as would
// any value not listed.
AvatarIKHint IKControl::GetHint() const {
    switch (bone) {
        case AvatarIKGoal::LeftFoot:
            return AvatarIKHint::LeftKnee;
        case AvatarIKGoal::RightFoot:
            return AvatarIKHint::RightKnee;
        case AvatarIKGoal::LeftHand:
            return AvatarIKHint::LeftElbow;
        default:
            return AvatarIKHint::RightElbow;
    }
}

HumanBodyBones IKControl::GetHumanBodyBone() const {
    switch (bone) {
        case AvatarIKGoal::LeftFoot:
            return HumanBodyBones::LeftFoot;
        case AvatarIKGoal::RightFoot:
            return HumanBodyBones::RightFoot;
        case AvatarIKGoal::LeftHand:
            return HumanBodyBones::LeftHand;
        default:
            return HumanBodyBones::RightHand;
    }
}

void LookIK::Describe(engine::Fields& f) {
    f("lookTarget", lookTarget);
    f("weight", weight);
    f("bodyWeight", bodyWeight);
    f("headWeight", headWeight);
}

void BoneRotationOverrides::Describe(engine::Fields& f) {
    f("weight", weight);
    f("bone", bone);
    f("localEuler", localEuler);
}

void IKManager::Describe(engine::Fields& f) {
    f("ikActive", ikActive);
    f("masterWeight", masterWeight);
    f("ikControls", ikControls);
    f("lookIK", lookIK);
    f("doOverrides", doOverrides);
    f("boneOverrides", boneOverrides);
}

void IKManager::OnCreate() {
    animator = GetComponent<engine::Animator>();
    // OnAnimatorIK uses the animator unchecked; subscribing only when one was found keeps the
    // event from reaching it without one.
    if (animator) Subscribe<&IKManager::OnAnimatorIK>(animator->OnAnimatorIK);
}

void IKManager::Start() {
    InitializedEvent.Raise(this);
}

// The first control wins if a goal is listed twice. The pointer leads into ikControls and may
// dangle once that vector grows or shrinks.
IKControl* IKManager::GetIKControl(AvatarIKGoal bone) {
    auto it = std::find_if(ikControls.begin(), ikControls.end(),
                           [&](const IKControl& c) { return c.bone == bone; });
    return it == ikControls.end() ? nullptr : &*it;
}

void IKManager::SetHandsIKState(bool active) {
    // This is the switch for the whole manager, so passing false stops the feet as well as the
    // hands.
    ikActive = active;
    for (AvatarIKGoal hand : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand})
        if (IKControl* c = GetIKControl(hand)) c->ikActive = active;
}

void IKManager::SetLookTarget(engine::SceneObject* lookTarget) {
    ikActive = true;
    lookIK.lookTarget = lookTarget;
    lookIK.weight = 1;
    lookIK.headWeight = 1;
}

engine::Transform* IKManager::GetBoneTransform(HumanBodyBones bone) {
    return animator ? animator->GetBoneTransform(bone) : nullptr;
}

void IKManager::OnAnimatorIK(int) {
    engine::Animator& a = *animator;
    BeforeIKPass.Raise();

    if (!ikActive) {
        // Only the overall weight goes to 0; the body and head shares are handed back as they
        // were.
        a.SetLookAtWeight(0, a.lookAtBodyWeight(), a.lookAtHeadWeight());
    } else if (engine::SceneObject* look = lookIK.lookTarget.get()) {
        // The master weight scales the overall weight alone: 0.8 with a master of 0.5 gives 0.4,
        // while the body and head shares stay as authored.
        a.SetLookAtWeight(lookIK.weight * masterWeight, lookIK.bodyWeight, lookIK.headWeight);
        a.SetLookAtPosition(look->transform().position());
    }

    for (const IKControl& c : ikControls) {
        if (!ikActive || !c.ikActive) {
            // Zero is written rather than the goal skipped, so a limb held in an earlier pass is
            // let go.
            a.SetIKPositionWeight(c.bone, 0);
            a.SetIKRotationWeight(c.bone, 0);
            continue;
        }
        if (engine::SceneObject* target = c.target.get()) {
            // With weight 0.5, rotationWeight 0.5, positionWeight 1 and a master of 0.8, position
            // gets 0.4 and rotation 0.2.
            a.SetIKPositionWeight(c.bone, c.weight * c.positionWeight * masterWeight);
            a.SetIKRotationWeight(c.bone, c.weight * c.rotationWeight * masterWeight);
            a.SetIKPosition(c.bone, target->transform().position());
            a.SetIKRotation(c.bone, target->transform().rotation());
        } else {
            a.SetIKPositionWeight(c.bone, 0);
            a.SetIKRotationWeight(c.bone, 0);
        }
        if (engine::SceneObject* hint = c.hint.get()) {
            a.SetIKHintPositionWeight(c.GetHint(), c.weight * masterWeight);
            a.SetIKHintPosition(c.GetHint(), hint->transform().position());
        } else {
            a.SetIKHintPositionWeight(c.GetHint(), 0);
        }
    }

    // Overrides depend on doOverrides alone and still apply while ikActive is false.
    if (doOverrides) {
        for (const BoneRotationOverrides& o : boneOverrides) {
            engine::Transform* bone = a.GetBoneTransform(o.bone);
            if (!bone) continue;
            const engine::Quat from = bone->localRotation();
            engine::Quat to = engine::EulerDegrees(o.localEuler);
            // A quaternion and its negative are the same rotation, so flipping the sign changes
            // the path of the blend but not its end.
            if (glm::dot(from, to) < 0) to = -to;  // the short way round
            const float t = engine::Clamp01(o.weight * masterWeight);
            // A weighted sum of unit quaternions is shorter than 1: halfway between rotations 90
            // degrees apart its length is about 0.92, hence the normalizing.
            a.SetBoneLocalRotation(o.bone, glm::normalize(from * (1 - t) + to * t));
        }
    }
    AfterIKPass.Raise();
}
