/*
 * Clicks on the next-level button are passed on as a static event, so what follows is up to its
 * listeners. Init makes the button visible before subscribing, and a missing button is skipped.
 */
#include "screens/level_complete_ui.h"

void LevelCompleteUI::Init() {
    ToggleNextButton(false);
    if (nextLevelButton)
        Subscribe<&LevelCompleteUI::OnNextLevelButtonClicked>(nextLevelButton->onClick.listeners());
}

void LevelCompleteUI::ToggleNextButton(bool showShoppingButton) {
    if (nextLevelButton) nextLevelButton->gameObject().SetActive(!showShoppingButton);
}

void LevelCompleteUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::LevelComplete;
}

void LevelCompleteUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("nextLevelButton", nextLevelButton);
}
