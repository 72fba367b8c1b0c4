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

// Where a listener stands in the load, whatever order the scene happens to create the listeners
// in. The board comes first: the registry then resets the player, whose idle state asks the new
// board for its height and for the first player ball. The input gate arms for the first tap of
// the new level, then every other listener hears of it (order 0, the default), and the game-state
// manager goes to the main menu last, once everyone has the new level in place.
struct LevelLoadOrder {
    static constexpr int Board = -300;
    static constexpr int Reinitialization = -200;
    static constexpr int InputGate = -100;
    static constexpr int GameState = 100;
};
