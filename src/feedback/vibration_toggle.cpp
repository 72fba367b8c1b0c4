/*
 * Raises each flip on the toggle's own event, then on the static one.
 */
#include "feedback/vibration_toggle.h"

void VibrationToggle::Switched() {
    ValueChangedEvent.Raise(isEnabled);
    VibrationEnabledStateChangedEvent.Raise(isEnabled);
}
