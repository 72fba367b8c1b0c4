/*
 * Maps the named bones of a humanoid to scene objects and poses them on top of whatever animation
 * has already been applied. Bind fills a table indexed by HumanBodyBones value, and the other
 * methods work from it, so until then bone() gives null. A pass runs Restore, then the clips, then
 * Solve, which layers overrides, the look-at and the limb goals on the pose it finds.
 */
#include "platform/animation/animator_humanoid.h"

#include <algorithm>
#include <cmath>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace engine {

void HumanoidIK::Bind(const std::map<std::string, Ref<SceneObject>>& humanBones, const Component& owner) {
    bound_ = true;
    // Starting from an empty table means a bone left out of the new map reads as unmapped instead
    // of keeping its object from an earlier Bind.
    bones_ = {};
    constexpr auto& names = EnumNames<HumanBodyBones>::names;
    for (const auto& bone : humanBones) {
        // Named, not bound: the browser's compiler lets no lambda capture a structured binding.
        const std::string& name = bone.first;
        const auto& object = bone.second;
        auto it = std::find_if(names.begin(), names.end(), [&](const char* n) { return name == n; });
        if (it == names.end()) {
            Log::Error("Animator on " + owner.gameObject().name() + ": humanBones names \"" + name +
                           "\", which is no bone of the humanoid skeleton",
                       &owner);
            continue;
        }
        // The position in the name list serves as the enum value, so both must keep the same
        // order: "Head" is found at 4, which is HumanBodyBones::Head.
        BoneRest& rest = bones_[static_cast<std::size_t>(it - names.begin())];
        rest.object = object;
        if (SceneObject* o = object.get()) {
            rest.position = o->transform().localPosition();
            rest.rotation = o->transform().localRotation();
        }
    }
}

void HumanoidIK::Restore() {
    for (const BoneRest& rest : bones_)
        if (SceneObject* o = rest.object.get()) {
            o->transform().SetLocalPosition(rest.position);
            o->transform().SetLocalRotation(rest.rotation);
        }
}

Transform* HumanoidIK::bone(HumanBodyBones b) const {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kHumanBoneCount) return nullptr;
    SceneObject* o = bones_[i].object.get();
    return o ? &o->transform() : nullptr;
}

void HumanoidIK::OverrideBone(HumanBodyBones b, const Quat& localRotation) {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kHumanBoneCount) return;
    boneOverride_[i] = localRotation;
    // One bit per bone, so the skeleton may not outgrow 32 bones. A second override of the same
    // bone in a pass replaces the first.
    boneOverridden_ |= 1u << i;
}

void HumanoidIK::Solve() {
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (boneOverridden_ & (1u << i))
            if (Transform* t = bone(static_cast<HumanBodyBones>(i))) t->SetLocalRotation(boneOverride_[i]);
    // Cleared even for bones without an object, so no override carries over into a later pass.
    boneOverridden_ = 0;

    if (look_.weight > 0) {
        // How far each bone turns to look: a spine and a chest a little each, the head on its neck
        // as far as a neck nods.
        Transform* body[] = {bone(HumanBodyBones::Spine), bone(HumanBodyBones::Chest)};
        constexpr float kBodyTurn[] = {12, 15};
        constexpr float kHeadTurn = 45;
        // Runs before the limbs because turning the spine or chest carries along any arm parented
        // below it; the hand goals are then solved from where the shoulders end up.
        SolveLookAt(body, kBodyTurn, 2, bone(HumanBodyBones::Head), kHeadTurn, look_.position, look_.weight,
                    look_.body, look_.head);
    }
    for (int g = 0; g < kIKGoalCount; ++g) {
        const TwoBoneGoal& goal = goals_[g];
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        const auto limb = LimbBones(static_cast<AvatarIKGoal>(g));
        Transform *upper = bone(limb[0]), *lower = bone(limb[1]), *end = bone(limb[2]);
        // A limb needs all three of its bones; with one unmapped the goal is skipped and the limb
        // keeps its animated pose.
        if (!upper || !lower || !end) continue;
        // A straight leg bends its knee the way the thigh faces, a straight arm its elbow back.
        const bool leg =
            g == static_cast<int>(AvatarIKGoal::LeftFoot) || g == static_cast<int>(AvatarIKGoal::RightFoot);
        SolveTwoBone(*upper, *lower, *end, goal, leg ? upper->forward() : -upper->forward());
    }
}

}  // namespace engine
