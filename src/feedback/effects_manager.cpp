#include "feedback/effects_manager.h"

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "platform/scene.h"

void EffectsManager::OnCreate() {
    Subscribe<&EffectsManager::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    // The winning burst is part of the celebration: it goes with the level-complete screen.
    Subscribe(Spawner::TargetReachedEvent, [this](Ball*) {
        if (Spawner* spawner = Spawner::Instance(); spawner && spawner->targetReachedEffect)
            Register(spawner->targetReachedEffect.get());
    });
}

void EffectsManager::OnGameStateChanged(GameStateChange change) {
    if (change.to != GameState::MainMenu) return;
    // Inactive children are kept: they are parked effects, not finished ones.
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) engine::Destroy(child.get());
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        if (*it) engine::Destroy(it->get());
    registered.clear();
}
