#pragma once
// LevelCompleteUI: the screen after a won level, with the button that moves on to the next one.
#include <optional>

#include "flow/screen_button_events.h"
#include "platform/math.h"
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
    // Where a tap reaches the next-level button right now (screen pixels, origin bottom-left), or
    // nothing while the button is hidden, fading in or covered.
    std::optional<engine::Vec2> NextLevelTapPoint() const;
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

private:
    void OnNextLevelButtonClicked() { NextLevelButtonClickedEvent.Raise(); }
};
