#include "feedback/finish_particles_manager.h"

#include <cmath>

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "foundation/motion_settings.h"
#include "platform/time.h"

void FinishParticlesManager::Describe(engine::Fields& f) {
    f("particles", particles)("ballHighlightPulseSpeed", ballHighlightPulseSpeed)("ball", ball);
    f("time", time)("doHighlight", doHighlight);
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
    } else if (change.from == GameState::Gameplay && change.to == GameState::LevelComplete) {
        // The burst is big and fast: with less motion the ball's glow alone celebrates.
        SetParticlesActive(!MotionSettings::Reduced());
        time = 0;
        doHighlight = true;
    }
}

void FinishParticlesManager::Update() {
    if (!doHighlight || !ball || !ball->highlight) return;
    // Starts half-way and rises first; with the default speed one pulse lasts pi seconds.
    ball->highlight->SetInterpolator(0.5f + 0.5f * std::sin(time * ballHighlightPulseSpeed));
    time += engine::Time::deltaTime();
}

void FinishParticlesManager::SetParticlesActive(bool active) {
    for (const engine::Ref<engine::SceneObject>& p : particles)
        if (p) p->SetActive(active);
}
