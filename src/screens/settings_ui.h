#pragma once
// SettingsUI: the settings screen. Besides closing, it steps the level to play back and forth
// through the level list; the chosen level is loaded once, when the screen closes.
#include "flow/screen_button_events.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "screens/base_ui.h"

class SettingsUI : public BaseUI<SettingsUI> {
public:
    static constexpr const char* TypeName = "SettingsUI";
    static inline engine::Event<>& CloseSettingsButtonClickedEvent =
        SettingsUIEvents::CloseSettingsButtonClickedEvent;

    engine::Ref<engine::Button> closeSettingsButton;
    engine::Ref<engine::Button> decrementLevelButton;
    engine::Ref<engine::Button> incrementLevelButton;
    bool levelReloadRequired = false;

    SettingsUI() { activeState = GameState::Settings; }

    void Init() override;
    void Activate(GameStateChange change) override;
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

private:
    void OnCloseClicked();
    void OnDecrementClicked();
    void OnIncrementClicked();
    void StepLevel(int step);
};
