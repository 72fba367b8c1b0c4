#include "player/recoil_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "board/ball.h"
#include "board/game_random.h"
#include "platform/time.h"
#include "player/player_controller.h"

namespace FSM {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kTumbleDegreesPerSecond = 360;
// Below this height the ball is out of sight and the next one comes.
constexpr float kLostHeight = -5;

// Uniform on the unit sphere: the height is uniform in [-1, 1], the angle around it in [0, 2 pi).
engine::Vec3 RandomAxis() {
    std::uniform_real_distribution<float> height(-1, 1);
    std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
    const float y = height(GameRandom());
    const float a = angle(GameRandom());
    const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    return {ring * std::cos(a), y, ring * std::sin(a)};
}

}  // namespace

void RecoilState::Enter() {
    velocity = bounceVelocity;
    axis = RandomAxis();
}

void RecoilState::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& controller = transform();
    engine::Transform& ball = playerController->ball()->transform();

    controller.SetPosition(controller.position() + velocity * dt);
    velocity.y += dt * kGravity * fallSpeed;
    ball.Rotate(axis, kTumbleDegreesPerSecond * dt, engine::Space::Self);
    // The flight stretch and the hop offset ease back while the ball falls.
    controller.SetLocalScale(engine::MoveTowards(controller.localScale(), {1, 1, 1}, dt));
    ball.SetLocalPosition(engine::MoveTowards(ball.localPosition(), {0, 0, 0}, dt));

    if (controller.position().y < kLostHeight) playerController->ChangeState(playerController->idleState);
}

}  // namespace FSM
