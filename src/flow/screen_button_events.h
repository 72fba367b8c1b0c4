#pragma once
// The class-wide button events of the game's screens. The game-state manager answers them and the
// screens raise them (each screen names its own as an alias), so they stand here with the flow,
// below the screens: the state machine needs no screen to hear a button.
#include "platform/event.h"

struct MainMenuUIEvents {
    static inline engine::Event<> SettingsButtonClickedEvent;
    static inline engine::Event<> DailyButtonClickedEvent;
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
