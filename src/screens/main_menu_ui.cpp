/*
 * Settings clicks are passed on as an event. Init subscribes only when both the flag and the
 * button are set at that moment.
 */
#include "screens/main_menu_ui.h"

void MainMenuUI::Init() {
    if (hasSettingsButton && settingsButton)
        Subscribe<&MainMenuUI::OnSettingsButtonClicked>(settingsButton->onClick.listeners());
}

void MainMenuUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::MainMenu;
}

void MainMenuUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("hasSettingsButton", hasSettingsButton)("settingsButton", settingsButton);
}
