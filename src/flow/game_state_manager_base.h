#pragma once
// GameStateManagerBase: holds the game's one current state and tells everyone about every
// change through GameStateChangedEvent. It also wires the generic transitions: a loaded level
// shows the main menu (or goes straight to gameplay without menus) and the first tap starts play.
#include <string>

#include "flow/game_state.h"
#include "foundation/manager.h"
#include "platform/event.h"

class Level;

class GameStateManagerBase : public Pavoran::Manager::Manager<GameStateManagerBase> {
public:
    static constexpr const char* TypeName = "GameStateManagerBase";

    // (from, to) of every change, from being the state the previous change ended in. Listeners
    // run inside the write, so they see the new state already in place.
    static inline engine::Event<GameStateChange> GameStateChangedEvent;

    ::GameState userInputAllowedStates = ::GameState::None;
    ::GameState playerMovementAllowedStates = ::GameState::None;
    // Without menus every loaded level goes straight to gameplay.
    bool noUI = false;

    ::GameState GameState() const { return gameState_; }
    // The only way to change the state. Writing the current state again is a change too: the
    // event carries from == to.
    void SetGameState(::GameState state);
    ::GameState LastGameState() const { return lastGameState_; }
    void SetLastGameState(::GameState state) { lastGameState_ = state; }
    bool userInputAllowed() const { return Contains(userInputAllowedStates, gameState_); }
    bool playerMovementAllowed() const { return Contains(playerMovementAllowedStates, gameState_); }

    // Subscribes the generic transitions and asks for the first level once the level manager
    // has initialised (at once, if it already has).
    void Init() override;
    // Loads the level of the current index; every LevelLoadedEvent listener has run on return.
    virtual void RequestLevelLoad();
    // Diagnostics hook; state changes are kept out of the log.
    void Print(const std::string& message);

    void Describe(engine::Fields& f) override;

protected:
    GameStateManagerBase() = default;
    void OnCreate() override;

private:
    void OnLevelLoaded(Level* level);
    void OnFirstInputDetected();

    ::GameState gameState_ = ::GameState::None;
    ::GameState lastGameState_ = ::GameState::None;
};
