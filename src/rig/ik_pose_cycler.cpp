/*
 * Runs a pose manager's interpolator back and forth between the first and last pose index; with
 * fewer than two poses there is nothing to move between.
 */
#include "rig/ik_pose_cycler.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/time.h"

void IKPoseCycler::Describe(engine::Fields& f) {
    f("poseManager", poseManager);
    f("posesPerSecond", posesPerSecond);
}

void IKPoseCycler::Update() {
    IKPoseManager* poser = poseManager.get();
    if (!poser || !poser->poseSequence || poser->poseSequence->poses.size() < 2) return;
    const float last = static_cast<float>(poser->poseSequence->poses.size() - 1);
    float next = poser->interpolator + direction_ * posesPerSecond * engine::Time::deltaTime();
    // With three poses last is 2: a step to 2.05 is clamped to 2 and the direction turns.
    if (next >= last || next <= 0) {
        direction_ = -direction_;
        next = std::clamp(next, 0.0f, last);
    }
    poser->interpolator = next;
}
