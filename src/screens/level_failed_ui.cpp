/*
 * The base class's show is put behind a delay, and retry clicks are passed on as an event.
 */
#include "screens/level_failed_ui.h"

void LevelFailedUI::Init() {
    if (retryButton) Subscribe<&LevelFailedUI::OnRetryButtonClicked>(retryButton->onClick.listeners());
}

// Heading::Later matches neither heading that the base class leaves running, so hiding the screen
// always stops the wait. The change is captured by value because the routine outlives this call.
void LevelFailedUI::Activate(GameStateChange change) {
    // A later change of state calls the show off.
    StartTransition(DoDelayedAction(delay, [this, change] { BaseUI::Activate(change); }), Heading::Later);
}

void LevelFailedUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::LevelFailed;
}

void LevelFailedUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("delay", delay)("retryButton", retryButton);
}
