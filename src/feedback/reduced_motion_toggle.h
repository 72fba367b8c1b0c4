#pragma once
// ReducedMotionToggle: the settings switch for less motion; on means reduced. The choice is
// stored at once (see MotionSettings).
#include "feedback/switch_button.h"
#include "platform/event.h"

class ReducedMotionToggle : public SwitchButton {
public:
    static constexpr const char* TypeName = "ReducedMotionToggle";
    static inline engine::Event<bool> ReducedMotionChangedEvent;

protected:
    void Start() override;
    void Switched() override;
};
