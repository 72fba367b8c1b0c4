/*
 * Subscribes at creation and passes on the changes whose new state is in the mask.
 */
#include "flow/state_event_from_game_state.h"

void StateEventFromGameState::OnGameStateChanged(GameStateChange change) {
    // Only the new state is tested, so moving between two masked states invokes again.
    if (Contains(activeState, change.to)) StateChangedCallback.Invoke();
}

void StateEventFromGameState::OnCreate() {
    subscription_.AddAfterInitialization(*this,
                                         [this](GameStateChange change) { OnGameStateChanged(change); });
}

void StateEventFromGameState::Describe(engine::Fields& f) {
    f("activeState", activeState)("StateChangedCallback", StateChangedCallback);
}
