/*
 * Copies the ball's position once per target-reached event; a null ball leaves the transform
 * alone.
 */
#include "feedback/camera_target.h"

#include "board/ball.h"
#include "board/spawner.h"

void CameraTarget::Start() {
    Subscribe<&CameraTarget::OnTargetReached>(Spawner::TargetReachedEvent);
}

void CameraTarget::OnTargetReached(Ball* ball) {
    if (ball) transform().SetPosition(ball->transform().position());
}
