#pragma once
// CameraFollow: when the level's target is reached, the camera turns smoothly to look at its
// `target` object (the CameraTarget, which moves to the winning ball) and closes in on it by
// `approach` of the distance; when the next level loads it eases back out to its framed pose.
// It only bends the pose the camera's CameraFraming works out each frame.
#include <string>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"

class CameraFollow final : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraFollow";
    engine::Ref<engine::SceneObject> target;
    // With no `target` linked, the first root object of this name, looked up when needed.
    std::string targetName = "CameraTarget";
    float easeInDuration = 0.8f;   // seconds to turn to the target
    float easeOutDuration = 0.6f;  // seconds back to the framed pose on the next level
    float approach = 0.25f;        // how much of the way to the target the camera moves
    float lookWeight = 0.85f;      // 1 puts the target dead centre; less keeps some of the board

    void Describe(engine::Fields& f) override;

    // Whether the camera is on its way to the target or looking at it.
    bool following() const { return engaged_; }
    // 0 at the framed pose, 1 looking at the target.
    float weight() const { return weight_; }

    // Bends the framed pose; the last pose written is kept to ease out from.
    void Apply(engine::Vec3& position, engine::Quat& rotation);

protected:
    void OnCreate() override;
    void Update() override;

private:
    engine::SceneObject* Target();

    bool engaged_ = false;
    float progress_ = 0;  // 0 to 1 along the current ease
    float weight_ = 0;    // the eased progress while engaged
    float leaving_ = 1;   // 0 to 1 back from `from`, 1 when nothing is left to ease
    engine::Vec3 lastPosition_{0, 0, 0}, fromPosition_{0, 0, 0};
    engine::Quat lastRotation_ = engine::kIdentity, fromRotation_ = engine::kIdentity;
};
