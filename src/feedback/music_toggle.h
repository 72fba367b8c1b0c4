#pragma once
// MusicToggle: the switch for the music alone, beside the sound switch. It is kept in the
// preference store under "MusicEnabledKey"; a store written before the game had music has no
// such key, and the music plays.
#include "feedback/switch_button.h"
#include "platform/event.h"

class MusicToggle : public SwitchButton {
public:
    static constexpr const char* TypeName = "MusicToggle";
    static inline engine::Event<bool> MusicEnabledStateChangedEvent;

    // The stored switch; on when nothing is stored.
    static bool StoredEnabled();

protected:
    void Start() override;
    // Stores the switch, then announces it.
    void Switched() override;
};
