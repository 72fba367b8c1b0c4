#include "flow/input_manager.h"

#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "flow/main_menu_tap.h"

void InputManager::OnCreate() {
    MainMenuTap::MainMenuTapEvent.Add<&InputManager::OnMainMenuTap>(this);
    LevelManagerBase::LevelLoadedEvent.Add<&InputManager::OnLevelLoaded>(this);
    GameStateManagerBase::GameStateChangedEvent.Add<&InputManager::OnGameStateChanged>(this);
}

// The events are class-wide and outlive the scene; a destroyed gate must leave them.
void InputManager::OnDestroy() {
    MainMenuTap::MainMenuTapEvent.Remove<&InputManager::OnMainMenuTap>(this);
    LevelManagerBase::LevelLoadedEvent.Remove<&InputManager::OnLevelLoaded>(this);
    GameStateManagerBase::GameStateChangedEvent.Remove<&InputManager::OnGameStateChanged>(this);
}

// The gate opens only after the raise, so gameplay has begun by the time InputAllowed reads true.
engine::Routine InputManager::WaitForPlayerInput() {
    tapRegistered_ = false;
    while (!tapRegistered_) co_await engine::NextFrame();
    FirstInputDetectedEvent.Raise();
    InputAllowed = true;
}

void InputManager::OnGameStateChanged(GameStateChange change) {
    if (change.to != GameState::Gameplay) InputAllowed = false;
}
