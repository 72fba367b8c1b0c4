#pragma once
// MainMenuUI: the menu shown between levels. Its settings button, when the menu has one, asks
// for the settings screen; the game-state manager decides.
#include "flow/screen_button_events.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "screens/base_ui.h"

class MainMenuUI : public BaseUI<MainMenuUI> {
public:
    static constexpr const char* TypeName = "MainMenuUI";
    static inline engine::Event<>& SettingsButtonClickedEvent = MainMenuUIEvents::SettingsButtonClickedEvent;

    bool hasSettingsButton = false;
    engine::Ref<engine::Button> settingsButton;

    MainMenuUI() { activeState = GameState::MainMenu; }

    void Init() override;
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

private:
    void OnSettingsButtonClicked() { SettingsButtonClickedEvent.Raise(); }
};
