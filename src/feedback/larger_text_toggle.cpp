/*
 * Keeps the larger-text switch in the preferences and sets the text scale from there.
 */
#include "feedback/larger_text_toggle.h"

#include "foundation/string_consts.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"

bool LargerTextToggle::StoredEnabled() {
    return engine::Prefs::GetInt(StringConsts::LargerTextKey, 0) == 1;
}

void LargerTextToggle::ApplyStored() {
    engine::Text::SetSizeScale(StoredEnabled() ? kScale : 1.0f);
}

void LargerTextToggle::Start() {
    isEnabled = StoredEnabled();
    SwitchButton::Start();
}

void LargerTextToggle::Switched() {
    engine::Prefs::SetInt(StringConsts::LargerTextKey, isEnabled ? 1 : 0);
    engine::Prefs::Flush();  // a switch flipped is kept at once
    // Reads the preference back, so it must follow the write; it precedes the event so that
    // listeners find the new scale set.
    ApplyStored();
    ValueChangedEvent.Raise(isEnabled);
}
