/*
 * Turns stored poses into IK controls aimed at scene objects, one object per goal. Start builds
 * those objects, and Update then clamps the interpolator, picks the poses on either side of it and
 * writes their mix as local transforms. ApplyPose is the direct route, placing goals and hints
 * from a single pose in world space. Both routes clear and refill the same control list, so the
 * later one decides what the IK manager holds.
 */
#include "rig/ik_pose_manager.h"

#include <cmath>

#include "foundation/transform_extensions.h"
#include "platform/fields.h"
#include "platform/scene.h"

void IKPoseManager::Describe(engine::Fields& f) {
    f("ikManager", ikManager);
    f("poseSequence", poseSequence);
    f("interpolator", interpolator);
    f("poseMode", poseMode);
    f("posesFolder", posesFolder);
}

void IKPoseManager::Start() {
    CreateContainer();
}

// Start and ApplyPose both come through here, so a pose can be applied before Start has run; the
// flag keeps the later call from building a second set of targets.
void IKPoseManager::CreateContainer() {
    if (initialized) return;
    engine::Scene& scene = *gameObject().scene();
    engine::SceneObject& box = scene.CreateObject("[RUNTIME CONTAINER]", &transform());
    box.transform().SetLocalPosition({0, 0, 0});
    box.transform().SetLocalRotation(engine::kIdentity);
    container = &box;
    constexpr auto& goalNames = engine::EnumNames<engine::AvatarIKGoal>::names;
    constexpr auto& hintNames = engine::EnumNames<engine::AvatarIKHint>::names;
    for (int i = 0; i < engine::kIKGoalCount; ++i)
        dictGoalTransforms[i] = &scene.CreateObject(goalNames[i], &box.transform());
    for (int i = 0; i < engine::kIKGoalCount; ++i)
        dictHintTransforms[i] = &scene.CreateObject(hintNames[i], &box.transform());
    initialized = true;
}

void IKPoseManager::Update() {
    const int count = poseSequence ? static_cast<int>(poseSequence->poses.size()) : 0;
    // No poses, nothing to show: the controls are left as they are rather than read past the end.
    max = count > 0 ? count - 1 : 0;
    interpolator = std::clamp(interpolator, 0.0f, static_cast<float>(max));
    if (!initialized || count == 0 || !ikManager) return;

    // With three poses, 1.25 gives index 1, next 2 and t 0.25. At 2, the upper end of the clamp,
    // next wraps to 0 but t is 0, so the wrap keeps the index in range and mixes nothing in.
    const int index = static_cast<int>(std::floor(interpolator));
    const int next = (index + 1) % count;
    const float t = interpolator - static_cast<float>(index);
    currentPose = poseSequence->poses[index];
    nextPose = poseSequence->poses[next];

    ikManager->ikControls.clear();
    for (const IKControlDescription& d : currentPose->ikControls) {
        engine::SceneObject* target = dictGoalTransforms[static_cast<int>(d.bone)].get();
        ikManager->ikControls.emplace_back(d.bone, target, nullptr, true, 1.0f, 1.0f, 1.0f);
        if (!target) continue;
        engine::Transform& tr = target->transform();
        const IKControlDescription* other = poseMode ? nullptr : nextPose->Find(d.bone);
        if (!other) {
            tr.SetLocalPosition(d.position);
            tr.SetLocalRotation(d.rotation);
            continue;
        }
        tr.SetLocalPosition(d.position + (other->position - d.position) * t);
        engine::Quat to = other->rotation;
        // A quaternion and its negative are the same rotation; matching the signs makes the mix
        // turn the short way round. The weighted sum can fall short of unit length, hence the
        // normalising.
        if (glm::dot(d.rotation, to) < 0) to = -to;
        tr.SetLocalRotation(glm::normalize(d.rotation * (1 - t) + to * t));
    }
}

void IKPoseManager::ApplyPose(const IKPose& pose) {
    CreateContainer();
    if (!ikManager) return;
    ikManager->ikControls.clear();
    for (const IKControlDescription& d : pose.ikControls) {
        engine::SceneObject* target = dictGoalTransforms[static_cast<int>(d.bone)].get();
        engine::SceneObject* hint =
            d.hasHint ? dictHintTransforms[static_cast<int>(d.hint())].get() : nullptr;
        if (target)
            target->transform().SetPositionAndRotation(
                transform().TransformPoint(d.position),
                TransformExtensions::TransformRotation(transform(), d.rotation));
        if (hint) hint->transform().SetPosition(transform().TransformPoint(d.hintPosition));
        // Full weights: a pose applied with none would not show.
        ikManager->ikControls.emplace_back(d.bone, target, hint, true, 1.0f, 1.0f, 1.0f);
    }
}
