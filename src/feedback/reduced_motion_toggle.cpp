#include "feedback/reduced_motion_toggle.h"

#include "foundation/motion_settings.h"

void ReducedMotionToggle::Start() {
    isEnabled = MotionSettings::Reduced();
    SwitchButton::Start();
}

void ReducedMotionToggle::Switched() {
    MotionSettings::SetReduced(isEnabled);
    ValueChangedEvent.Raise(isEnabled);
    ReducedMotionChangedEvent.Raise(isEnabled);
}
