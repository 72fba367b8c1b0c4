#pragma once
// VibrationToggle: the switch button for vibration. The vibration manager it is linked to stores
// the switch.
#include "feedback/switch_button.h"
#include "platform/event.h"

class VibrationToggle : public SwitchButton {
public:
    static constexpr const char* TypeName = "VibrationToggle";
    static inline engine::Event<bool> VibrationEnabledStateChangedEvent;

protected:
    void Switched() override;
};
