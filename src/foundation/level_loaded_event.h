#pragma once
// The level load's announcement: raised by the level manager at the end of every completed load
// with the new level's root component. It stands here, below the board and the flow, because
// listeners on every layer hear it (the board builds on it, the re-initialisation registry resets
// on it); the level manager names it LevelManagerBase::LevelLoadedEvent.
#include "platform/event.h"

class Level;

struct LevelLoadEvents {
    static inline engine::Event<Level*> LevelLoadedEvent;
};
