#include "screens/level_complete_ui.h"

void LevelCompleteUI::Init() {
    ToggleNextButton(false);
    if (nextLevelButton)
        nextLevelButton->onClick.listeners().Add<&LevelCompleteUI::OnNextLevelButtonClicked>(this);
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

// The button may outlive the screen.
void LevelCompleteUI::OnDestroy() {
    if (nextLevelButton)
        nextLevelButton->onClick.listeners().Remove<&LevelCompleteUI::OnNextLevelButtonClicked>(this);
}
