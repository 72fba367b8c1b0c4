#pragma once
// LevelCompleteUI: the screen after a won level, with the button that moves on to the next one.
#include "flow/screen_button_events.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "screens/base_ui.h"

class LevelCompleteUI : public BaseUI<LevelCompleteUI> {
public:
    static constexpr const char* TypeName = "LevelCompleteUI";
    static inline engine::Event<>& NextLevelButtonClickedEvent =
        LevelCompleteUIEvents::NextLevelButtonClickedEvent;

    engine::Ref<engine::Button> nextLevelButton;

    LevelCompleteUI() { activeState = GameState::LevelComplete; }

    void Init() override;
    // The next-level button stands where a shop offer would; it shows only when there is none.
    void ToggleNextButton(bool showShoppingButton);
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

private:
    void OnNextLevelButtonClicked() { NextLevelButtonClickedEvent.Raise(); }
};
