/*
 * Pushes one on/off decision to two lists of parts. OnCreate waits for the game-state manager
 * before it subscribes; from then on a change tests the new state against the mask and applies the
 * answer to the entries still alive. Subscribing applies nothing itself, so the parts keep their
 * current setting until the next change.
 */
#include "flow/enabled_state_from_game_state.h"

void EnabledStateFromGameState::OnGameStateChanged(GameStateChange change) {
    // With a mask of MainMenu and Shop (1 | 16 = 17), Shop gives true because 17 & 16 is 16, and
    // Gameplay gives false because 17 & 2 is 0.
    bool enabled = Contains(activeState, change.to);
    for (const auto& behaviour : behaviours)
        if (behaviour) behaviour->SetEnabled(enabled);
    for (const auto& collider : colliders)
        if (collider) collider->SetEnabled(enabled);
}

void EnabledStateFromGameState::OnCreate() {
    subscription_.AddAfterInitialization(*this,
                                         [this](GameStateChange change) { OnGameStateChanged(change); });
}

void EnabledStateFromGameState::Describe(engine::Fields& f) {
    f("activeState", activeState)("behaviours", behaviours)("colliders", colliders);
}
