#include "screens/main_menu_ui.h"

void MainMenuUI::Init() {
    if (hasSettingsButton && settingsButton)
        settingsButton->onClick.listeners().Add<&MainMenuUI::OnSettingsButtonClicked>(this);
}

void MainMenuUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::MainMenu;
}

void MainMenuUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("hasSettingsButton", hasSettingsButton)("settingsButton", settingsButton);
}

// The button may outlive the menu.
void MainMenuUI::OnDestroy() {
    if (settingsButton)
        settingsButton->onClick.listeners().Remove<&MainMenuUI::OnSettingsButtonClicked>(this);
}
