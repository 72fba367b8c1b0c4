/*
 * Takes the button on its own object when none is set, and turns its clicks into a change to its
 * screen's state.
 */
#include "feedback/open_screen_button.h"

#include "flow/game_state_manager_base.h"

void OpenScreenButton::OnCreate() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (button) Subscribe<&OpenScreenButton::OnClicked>(button->onClick.listeners());
}

void OpenScreenButton::OnClicked() {
    GameStateManagerBase* states = GameStateManagerBase::Instance();
    // A click while that state is already current asks for no change.
    if (states && states->GameState() != screen_) states->SetGameState(screen_);
}
