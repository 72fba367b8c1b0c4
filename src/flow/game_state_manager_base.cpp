#include "flow/game_state_manager_base.h"

#include <fmt/format.h>

#include "flow/input_manager.h"
#include "flow/level_manager_base.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

void GameStateManagerBase::SetGameState(::GameState state) {
    gameState_ = state;
    Print(fmt::format("<color=green>Game state change: </color> <color=blue>{0} -> {1}</color>",
                      ToString(lastGameState_), ToString(state)));
    GameStateChangedEvent.Raise(GameStateChange{lastGameState_, state});
    lastGameState_ = gameState_;
    // A change of screen is a moment worth keeping: a level won (its coins with the step past it),
    // lost, paused or left. What the listeners above changed goes to disk in one write.
    engine::Prefs::Flush();
}

void GameStateManagerBase::OnCreate() {
    engine::Time::SetTargetFrameRate(60);
}

void GameStateManagerBase::Init() {
    Manager::Init();
    // Both subscriptions come before the queued request below, which may run at once. Were the
    // load to finish first, its event would find no listener here and the starting state would not
    // be set.
    Subscribe<&GameStateManagerBase::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent,
                                                    LevelLoadOrder::GameState);
    Subscribe<&GameStateManagerBase::OnFirstInputDetected>(InputManager::FirstInputDetectedEvent);
    // The queue outlives this component; a manager destroyed before the level manager starts
    // must not be called.
    Manager<LevelManagerBase>::ExecuteAfterInitialization([self = engine::Ref<GameStateManagerBase>(this)] {
        if (self) self->RequestLevelLoad();
    });
}

void GameStateManagerBase::RequestLevelLoad() {
    if (LevelManagerBase* levels = Manager<LevelManagerBase>::Instance())
        levels->LoadLevel();
    else
        engine::Log::Error("No level loaded: the scene has no level manager");
    engine::Prefs::Flush();  // the level step, and the steps over levels that could not be loaded
}

void GameStateManagerBase::Print(const std::string&) {}

void GameStateManagerBase::OnLevelLoaded(Level*) {
    if (noUI) {
        SetGameState(::GameState::Gameplay);
        SetGameState(::GameState::Gameplay);
    } else {
        SetGameState(::GameState::MainMenu);
    }
}

void GameStateManagerBase::OnFirstInputDetected() {
    // Does not test the current state. If two loads happened before the tap, two waiting routines
    // each raise the event, and the second one produces a Gameplay to Gameplay change.
    SetGameState(::GameState::Gameplay);
}

void GameStateManagerBase::Describe(engine::Fields& f) {
    f("_gameState", gameState_)("userInputAllowedStates", userInputAllowedStates);
    f("playerMovementAllowedStates", playerMovementAllowedStates)("noUI", noUI);
}
