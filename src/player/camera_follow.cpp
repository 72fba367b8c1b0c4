/*
 * Bends the camera pose it is given towards a goal object after a win, and eases it back when a
 * level loads. The two events only switch the phase and Update advances its clock. Apply then
 * changes the caller's pose in place and remembers the result, which is where the way back starts.
 */
#include "player/camera_follow.h"

#include <glm/gtc/quaternion.hpp>

#include "board/spawner.h"
#include "flow/level_manager_base.h"
#include "foundation/motion_settings.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

// Starts and ends at rest: the camera never jerks into or out of a turn.
float Ease(float t) {
    // Smoothstep: 0.25 gives about 0.16, 0.5 gives 0.5.
    t = engine::Clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

void CameraFollow::Describe(engine::Fields& f) {
    f("target", target)("targetName", targetName)("easeInDuration", easeInDuration)("easeOutDuration",
                                                                                    easeOutDuration);
    f("approach", approach)("lookWeight", lookWeight);
}

void CameraFollow::OnCreate() {
    Subscribe(Spawner::TargetReachedEvent, [this](Ball*) {
        // With less motion the camera keeps its framed pose; the winning ball is in it already.
        if (engaged_ || MotionSettings::Reduced()) return;
        engaged_ = true;
        progress_ = 0;
    });
    Subscribe(LevelManagerBase::LevelLoadedEvent, [this](Level*) {
        if (!engaged_ && weight_ <= 0) return;
        // Back out from wherever the camera is now, towards the new level's framing.
        engaged_ = false;
        // With no weight Apply looks for no goal and can take its way-back branch.
        weight_ = 0;
        leaving_ = 0;
        fromPosition_ = lastPosition_;
        fromRotation_ = lastRotation_;
    });
}

void CameraFollow::Update() {
    const float dt = engine::Time::deltaTime();
    if (engaged_) {
        // A duration of 2 s and a frame of 0.5 s add 0.25; a zero duration goes straight to the
        // end, with no division by zero.
        progress_ = easeInDuration > 0 ? std::min(1.0f, progress_ + dt / easeInDuration) : 1.0f;
        weight_ = Ease(progress_);
    } else if (leaving_ < 1) {
        leaving_ = easeOutDuration > 0 ? std::min(1.0f, leaving_ + dt / easeOutDuration) : 1.0f;
    }
}

engine::SceneObject* CameraFollow::Target() {
    // The search by name repeats until it finds the object, which is then kept in target.
    if (!target && !targetName.empty())
        if (engine::SceneObject* found = gameObject().scene()->FindObject(targetName)) target = found;
    return target.get();
}

// Works from the pose passed in, not from its own last result: feeding that result back in would
// add the pull again on every call.
void CameraFollow::Apply(engine::Vec3& position, engine::Quat& rotation) {
    engine::SceneObject* goalObject = weight_ > 0 ? Target() : nullptr;
    if (goalObject) {
        const engine::Vec3 goal = goalObject->transform().position();
        const engine::Vec3 toGoal = goal - position;
        if (glm::length(toGoal) > 1e-4f) {
            const engine::Quat look = engine::LookRotation(toGoal, rotation * engine::Vec3(0, 1, 0));
            rotation = glm::slerp(rotation, look, weight_ * lookWeight);
            // A share of the distance: with approach 0.3 and weight 0.5, a goal 10 units away
            // draws the camera 1.5 units closer.
            position += toGoal * (approach * weight_);
        }
    } else if (leaving_ < 1) {
        // The far end is the pose passed in now, so the blend still lands on it if the framing
        // moves meanwhile.
        const float t = Ease(leaving_);
        position = engine::Lerp(fromPosition_, position, t);
        rotation = glm::slerp(fromRotation_, rotation, t);
    }
    lastPosition_ = position;
    lastRotation_ = rotation;
}
