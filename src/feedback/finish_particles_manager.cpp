#include "feedback/finish_particles_manager.h"

#include <cmath>

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "foundation/motion_settings.h"
#include "platform/time.h"

void FinishParticlesManager::Describe(engine::Fields& f) {
    f("particles", particles)("ballHighlightPulseSpeed", ballHighlightPulseSpeed)("ball", ball);
    f("time", time)("doHighlight", doHighlight)("boardStepBackDuration", boardStepBackDuration);
}

void FinishParticlesManager::Start() {
    SetParticlesActive(false);
    Subscribe<&FinishParticlesManager::OnTargetReached>(Spawner::TargetReachedEvent);
    Subscribe<&FinishParticlesManager::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
}

void FinishParticlesManager::OnGameStateChanged(GameStateChange change) {
    if (change.from == GameState::LevelComplete && change.to == GameState::MainMenu) {
        SetParticlesActive(false);
        doHighlight = false;
    } else if (change.Won()) {
        // The burst is big and fast: with less motion the ball's glow alone celebrates.
        SetParticlesActive(!MotionSettings::Reduced());
        time = 0;
        doHighlight = true;
        StartRoutine(BoardStepsBack());
    }
}

void FinishParticlesManager::Update() {
    if (!doHighlight || !ball || !ball->highlight) return;
    // Starts half-way and rises first; with the default speed one pulse lasts pi seconds.
    ball->highlight->SetInterpolator(0.5f + 0.5f * std::sin(time * ballHighlightPulseSpeed));
    // Advanced after the write, so the first frame of a win shows exactly 0.5 however long that
    // frame took.
    time += engine::Time::deltaTime();
}

engine::Routine FinishParticlesManager::BoardStepsBack() {
    // The change of state comes inside the target's announcement, before this component has
    // heard which ball won: the board steps back from the next frame on.
    co_await engine::NextFrame();
    stepping_.clear();
    if (const Spawner* board = Spawner::Instance())
        for (const engine::Ref<Ball>& other : board->balls)
            if (other && other.get() != ball.get()) stepping_.push_back(other);
    for (float t = 0; t < boardStepBackDuration; t += engine::Time::deltaTime()) {
        // Eased out: quick at first, so the winner is alone before the screen's words come in.
        const float k = 1 - t / boardStepBackDuration;
        for (const engine::Ref<Ball>& other : stepping_)
            if (other) other->transform().SetLocalScale(engine::Vec3(k * k));
        co_await engine::NextFrame();
    }
    for (const engine::Ref<Ball>& other : stepping_)
        if (other) other->gameObject().SetActive(false);
    stepping_.clear();
}

void FinishParticlesManager::SetParticlesActive(bool active) {
    // Empty entries in the authored list are skipped.
    for (const engine::Ref<engine::SceneObject>& p : particles)
        if (p) p->SetActive(active);
}
