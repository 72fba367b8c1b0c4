#pragma once
// CameraTarget: an empty object that jumps to the ball that reached the level's target, so a
// camera that follows it turns to the winning ball.
#include "platform/component.h"

class Ball;

class CameraTarget : public engine::Component {
public:
    static constexpr const char* TypeName = "CameraTarget";

protected:
    void Start() override;

private:
    void OnTargetReached(Ball* ball);
};
