#include "feedback/sounds_toggle.h"

#include "foundation/string_consts.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"

bool SoundsToggle::StoredEnabled(bool fallback) {
    if (!engine::Prefs::HasKey(StringConsts::SoundsEnabledKey)) return fallback;
    return engine::Prefs::GetInt(StringConsts::SoundsEnabledKey) == 1;
}

void SoundsToggle::ApplyStoredSwitch() {
    if (!StoredEnabled()) engine::Audio::SetMuted(true);
}

// Shows what the player hears: off when stored off, and off for a run started muted.
void SoundsToggle::Start() {
    isEnabled = StoredEnabled(isEnabled) && !engine::Audio::Muted();
    SwitchButton::Start();
}

void SoundsToggle::Switched() {
    engine::Prefs::SetInt(StringConsts::SoundsEnabledKey, isEnabled ? 1 : 0);
    engine::Prefs::Flush();  // a switch flipped is kept at once
    engine::Audio::SetMuted(!isEnabled);
    ValueChangedEvent.Raise(isEnabled);
    SoundsEnabledStateChangedEvent.Raise(isEnabled);
}
