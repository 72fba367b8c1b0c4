#include "feedback/sounds_toggle.h"

#include "foundation/string_consts.h"
#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/button.h"

void SoundsToggle::Describe(engine::Fields& f) {
    f("enabledState", enabledState)("disabledState", disabledState)("isEnabled", isEnabled);
}

bool SoundsToggle::StoredEnabled(bool fallback) {
    if (!engine::Prefs::HasKey(StringConsts::SoundsEnabledKey)) return fallback;
    return engine::Prefs::GetInt(StringConsts::SoundsEnabledKey) == 1;
}

void SoundsToggle::ApplyStoredSwitch() {
    if (!StoredEnabled()) engine::Audio::SetMuted(true);
}

void SoundsToggle::Refresh() {
    if (enabledState) enabledState->SetActive(isEnabled);
    if (disabledState) disabledState->SetActive(!isEnabled);
}

// Shows what the player hears: off when stored off, and off for a run started muted.
void SoundsToggle::Start() {
    isEnabled = StoredEnabled(isEnabled) && !engine::Audio::Muted();
    if (engine::Button* button = GetComponent<engine::Button>())
        Subscribe<&SoundsToggle::OnClick>(button->onClick.listeners());
    else
        engine::Log::Error(gameObject().Path() + ": SoundsToggle needs a Button on its object", this);
    Refresh();
}

void SoundsToggle::OnClick() {
    isEnabled = !isEnabled;
    Refresh();
    engine::Prefs::SetInt(StringConsts::SoundsEnabledKey, isEnabled ? 1 : 0);
    engine::Audio::SetMuted(!isEnabled);
    ValueChangedEvent.Raise(isEnabled);
    SoundsEnabledStateChangedEvent.Raise(isEnabled);
}
