#pragma once
// LargerTextToggle: the settings switch for larger text, kept in the preference store under
// "LargerTextKey" (off until chosen). Every text then grows by kScale as far as its place holds
// it. LargerTextSetting applies the stored switch when the game starts, before the settings
// screen has been opened.
#include "feedback/switch_button.h"
#include "platform/component.h"

class LargerTextToggle : public SwitchButton {
public:
    static constexpr const char* TypeName = "LargerTextToggle";
    static constexpr float kScale = 1.25f;

    static bool StoredEnabled();
    // Sizes every text for the stored switch.
    static void ApplyStored();

protected:
    void Start() override;
    void Switched() override;
};

class LargerTextSetting : public engine::Component {
public:
    static constexpr const char* TypeName = "LargerTextSetting";

protected:
    void OnCreate() override { LargerTextToggle::ApplyStored(); }
};
