#include "player/idle_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/ball.h"
#include "board/spawner.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/time.h"
#include "player/player_controller.h"

namespace FSM {

namespace {

// A new ball starts half-way through its hop, at the top of the shipped curve, and drops in.
constexpr float kEntryClock = 0.5f;
// The hop clears the highest row by this much, so a shot can also go over the board.
constexpr float kHopClearance = 0.2f + 1.0f;
// The board height at which the hop runs at one cycle per second.
constexpr int kNeutralHeight = 2;

}  // namespace

void IdleState::OnLoaded() {
    if (!jumpParamters)
        throw engine::AssetError(path() + ": field 'jumpParamters' is empty: the hop needs its tuning asset");
}

float IdleState::Phase() const {
    return std::fmod(t, 1.0f);
}

float IdleState::HeightAfter(int updates, float frameSeconds) const {
    if (updates <= 0) return transform().position().y;
    float clock = t + static_cast<float>(updates - 1) * frameSeconds * jumpParamters->speed;
    return jumpParamters->jumpCurve.Evaluate(std::fmod(clock, 1.0f));
}

void IdleState::Enter() {
    Ball* ball = playerController->ball();
    JumpParameters& jump = *jumpParamters;
    ball->transform().SetRotation(engine::kIdentity);
    transform().SetPosition(HopOrigin());
    t = kEntryClock;

    Spawner* board = Spawner::Instance();
    const int height = board ? board->GetMaxHeight() : 0;
    const int value = playerController->GetBallValue();
    jump.jumpCurve.max = static_cast<float>(height) + kHopClearance;
    jump.speed = 1 + jump.speedIncrement * static_cast<float>(kNeutralHeight - height);
    ball->Initialize(value);
    // The new ball stands in this board's pose at once: behind a menu the player does not update,
    // and the previous board's hop top would leave it floating over (or inside) this one.
    ApplyHop(Phase());

    playerController->trajectory.Show();
    playerController->trajectory.Update();
}

IdleState::HopExtent IdleState::HopExtentOver(int boardHeight) const {
    const JumpParameters& jump = *jumpParamters;
    CurvedLerp height = jump.jumpCurve;
    height.max = static_cast<float>(boardHeight) + kHopClearance;
    // The curves are smooth and gentle: a sample every 1/64 of a hop finds their extremes to well
    // under a hundredth of a cell.
    constexpr int kSamples = 64;
    HopExtent extent{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0};
    for (int i = 0; i <= kSamples; ++i) {
        const float phase = static_cast<float>(i) / kSamples;
        const float vertical = jump.verticalSquishCurve.Evaluate(phase);
        const float centre = height.Evaluate(phase) + jump.verticalOffsetCurve.Evaluate(phase) * vertical;
        extent.lowest = std::min(extent.lowest, centre - 0.5f * vertical);
        extent.highest = std::max(extent.highest, centre + 0.5f * vertical);
        extent.halfWidth = std::max(extent.halfWidth, 0.5f * jump.horizontalSquishCurve.Evaluate(phase));
    }
    return extent;
}

void IdleState::Update() {
    if (engine::Input::GetPointerDown() && playerController->PressBeganInPlay()) {
        playerController->OnPlayerShot();
        playerController->ChangeState(playerController->attackState);
        return;
    }
    ApplyHop(Phase());
    t += engine::Time::deltaTime() * jumpParamters->speed;
    playerController->trajectory.Update();
}

void IdleState::ApplyHop(float phase) {
    const JumpParameters& jump = *jumpParamters;
    engine::Vec3 position = transform().position();
    position.y = jump.jumpCurve.Evaluate(phase);
    transform().SetPosition(position);

    const float h = jump.horizontalSquishCurve.Evaluate(phase);
    transform().SetLocalScale({h, jump.verticalSquishCurve.Evaluate(phase), h});

    engine::Transform& ball = playerController->ball()->transform();
    engine::Vec3 offset = ball.localPosition();
    offset.y = jump.verticalOffsetCurve.Evaluate(phase);
    ball.SetLocalPosition(offset);
}

void IdleState::Exit() {
    playerController->trajectory.Hide();
}

}  // namespace FSM
