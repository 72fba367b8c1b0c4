/*
 * Ties the shared screen behaviour to the Gameplay state; all showing, hiding and fading comes
 * from BaseUI.
 */
#pragma once
// InGameUI: the overlay shown while playing.
#include "screens/base_ui.h"

class InGameUI : public BaseUI<InGameUI> {
public:
    static constexpr const char* TypeName = "InGameUI";

    InGameUI() { activeState = GameState::Gameplay; }

    void ApplyEditorDefaults() override {
        BaseUI::ApplyEditorDefaults();
        activeState = GameState::Gameplay;
    }
};
