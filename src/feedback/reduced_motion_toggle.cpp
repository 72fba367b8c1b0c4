/*
 * Shows the MotionSettings value at start and hands each flip back to it, flushing the store
 * before the two events are raised.
 */
#include "feedback/reduced_motion_toggle.h"

#include "foundation/motion_settings.h"
#include "platform/prefs.h"

void ReducedMotionToggle::Start() {
    isEnabled = MotionSettings::Reduced();
    SwitchButton::Start();
}

void ReducedMotionToggle::Switched() {
    MotionSettings::SetReduced(isEnabled);
    engine::Prefs::Flush();  // a switch flipped is kept at once
    ValueChangedEvent.Raise(isEnabled);
    ReducedMotionChangedEvent.Raise(isEnabled);
}
