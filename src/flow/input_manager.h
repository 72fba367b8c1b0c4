#pragma once
// InputManager: the gate between the main menu and gameplay. Every level load arms it; the
// first main-menu tap after that raises FirstInputDetectedEvent (which starts gameplay) and opens
// InputAllowed until the game leaves gameplay. A tap made before the load never counts.
#include "flow/game_state.h"
#include "foundation/manager.h"
#include "platform/event.h"
#include "platform/routine.h"

class Level;

class InputManager : public Pavoran::Manager::Manager<InputManager> {
public:
    static constexpr const char* TypeName = "InputManager";

    static inline engine::Event<> FirstInputDetectedEvent;

    // Gameplay input is open; offered to other components.
    bool InputAllowed = false;

    bool tapRegistered() const { return tapRegistered_; }

    // Waits, one test per frame, for a main-menu tap made after it started. Each load starts
    // one; a second load before the tap leaves two waiting, and that tap completes both.
    engine::Routine WaitForPlayerInput();

protected:
    void OnCreate() override;

private:
    void OnMainMenuTap() { tapRegistered_ = true; }
    void OnLevelLoaded(Level*) { StartRoutine(WaitForPlayerInput()); }
    void OnGameStateChanged(GameStateChange change);

    bool tapRegistered_ = false;
};
