/*
 * Subscribes on the first enabling, then sets the object's active flag by testing each entered
 * state against the mask.
 */
#include "flow/active_state_from_game_state.h"

#include "platform/scene_object.h"

void ActiveStateFromGameState::OnGameStateChanged(GameStateChange change) {
    gameObject().SetActive(Contains(activeState, change.to));
    ActiveStateChangedEvent.Raise(gameObject().activeSelf());
}

void ActiveStateFromGameState::OnEnable() {
    // SetActive(true) in the handler can lead back here, and the flag stops a second subscription.
    if (subscribing_) return;
    subscribing_ = true;
    subscription_.AddAfterInitialization(*this,
                                         [this](GameStateChange change) { OnGameStateChanged(change); });
}

void ActiveStateFromGameState::Describe(engine::Fields& f) {
    f("activeState", activeState);
}
