#pragma once
// LevelFailedUI: the screen after a lost level, with a retry button. It comes up `delay` seconds
// after the level was lost, so the player sees how the board ended first.
#include "flow/screen_button_events.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "screens/base_ui.h"

class LevelFailedUI : public BaseUI<LevelFailedUI> {
public:
    static constexpr const char* TypeName = "LevelFailedUI";
    static inline engine::Event<>& RetryButtonClickedEvent = LevelFailedUIEvents::RetryButtonClickedEvent;

    float delay = 1.0f;  // seconds of game time
    engine::Ref<engine::Button> retryButton;

    LevelFailedUI() { activeState = GameState::LevelFailed; }

    void Init() override;
    // Shows the screen once `delay` has passed, unless the state has changed again by then.
    void Activate(GameStateChange change) override;
    void ApplyEditorDefaults() override;
    void Describe(engine::Fields& f) override;

private:
    void OnRetryButtonClicked() { RetryButtonClickedEvent.Raise(); }
};
