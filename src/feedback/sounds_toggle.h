#pragma once
// SoundsToggle: the switch button for all of the game's sound. The switch is kept in the
// preference store under "SoundsEnabledKey", so a player who turned sound off is not greeted by it
// on the next launch.
#include "feedback/switch_button.h"
#include "platform/event.h"

class SoundsToggle : public SwitchButton {
public:
    static constexpr const char* TypeName = "SoundsToggle";
    static inline engine::Event<bool> SoundsEnabledStateChangedEvent;

    // The stored switch; `fallback` when nothing is stored.
    static bool StoredEnabled(bool fallback = true);
    // Mutes the game's audio when the stored switch is off. The game calls it at start-up, before
    // the first sound, whether or not the settings screen has been opened.
    static void ApplyStoredSwitch();

protected:
    void Start() override;
    // Stores and applies the switch, then announces it.
    void Switched() override;
};
