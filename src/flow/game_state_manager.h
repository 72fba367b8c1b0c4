#pragma once
// GameStateManager: the game-state machine placed in the scene. On top of the generic wiring it
// starts in the main menu and adds this game's transitions: target reached completes the level,
// the level buttons load the next (or the same) level, and the settings buttons switch between
// the main menu and the settings screen.
#include "flow/game_state_manager_base.h"

class Ball;

class GameStateManager : public GameStateManagerBase {
public:
    void Init() override;

private:
    void OnNextLevelButtonClicked();
    void OnRetryButtonClicked();
    void OnTargetReached(Ball* ball);
    void OnSettingsButtonClicked();
    void OnCloseSettingsButtonClicked();
};
