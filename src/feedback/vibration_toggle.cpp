#include "feedback/vibration_toggle.h"

#include "platform/log.h"
#include "platform/ui/button.h"

void VibrationToggle::Describe(engine::Fields& f) {
    f("enabledState", enabledState)("disabledState", disabledState)("isEnabled", isEnabled);
}

void VibrationToggle::Refresh() {
    if (enabledState) enabledState->SetActive(isEnabled);
    if (disabledState) disabledState->SetActive(!isEnabled);
}

void VibrationToggle::Start() {
    if (engine::Button* button = GetComponent<engine::Button>())
        Subscribe<&VibrationToggle::OnClick>(button->onClick.listeners());
    else
        engine::Log::Error(gameObject().Path() + ": VibrationToggle needs a Button on its object", this);
    Refresh();
}

void VibrationToggle::OnClick() {
    isEnabled = !isEnabled;
    Refresh();
    ValueChangedEvent.Raise(isEnabled);
    VibrationEnabledStateChangedEvent.Raise(isEnabled);
}
