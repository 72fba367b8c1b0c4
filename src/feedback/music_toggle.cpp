/*
 * Loads the stored switch into the button at start; each flip is written and flushed before the
 * two events go out, so a listener that reads the store finds the new value.
 */
#include "feedback/music_toggle.h"

#include "foundation/string_consts.h"
#include "platform/prefs.h"

bool MusicToggle::StoredEnabled() {
    if (!engine::Prefs::HasKey(StringConsts::MusicEnabledKey)) return true;
    // Exactly 1 means on; any other stored number reads as off.
    return engine::Prefs::GetInt(StringConsts::MusicEnabledKey) == 1;
}

void MusicToggle::Start() {
    isEnabled = StoredEnabled();
    SwitchButton::Start();
}

void MusicToggle::Switched() {
    engine::Prefs::SetInt(StringConsts::MusicEnabledKey, isEnabled ? 1 : 0);
    engine::Prefs::Flush();  // a switch flipped is kept at once
    ValueChangedEvent.Raise(isEnabled);
    MusicEnabledStateChangedEvent.Raise(isEnabled);
}
