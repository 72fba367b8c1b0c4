#include "screens/level_failed_ui.h"

void LevelFailedUI::Init() {
    if (retryButton) retryButton->onClick.listeners().Add<&LevelFailedUI::OnRetryButtonClicked>(this);
}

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

// The button may outlive the screen.
void LevelFailedUI::OnDestroy() {
    if (retryButton) retryButton->onClick.listeners().Remove<&LevelFailedUI::OnRetryButtonClicked>(this);
}
