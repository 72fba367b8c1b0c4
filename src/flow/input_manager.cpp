#include "flow/input_manager.h"

#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "flow/main_menu_tap.h"

void InputManager::OnCreate() {
    Subscribe<&InputManager::OnMainMenuTap>(MainMenuTap::MainMenuTapEvent);
    Subscribe<&InputManager::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent, LevelLoadOrder::InputGate);
    Subscribe<&InputManager::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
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
