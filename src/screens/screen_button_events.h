#pragma once
// The class-wide button events of the game's screens. The game-state manager answers them; the
// screens alias these events when they arrive, so both sides meet here without including each other.
#include "platform/event.h"

struct MainMenuUIEvents {
    static inline engine::Event<> SettingsButtonClickedEvent;
};

struct LevelCompleteUIEvents {
    static inline engine::Event<> NextLevelButtonClickedEvent;
};

struct LevelFailedUIEvents {
    static inline engine::Event<> RetryButtonClickedEvent;
};

struct SettingsUIEvents {
    static inline engine::Event<> CloseSettingsButtonClickedEvent;
};
