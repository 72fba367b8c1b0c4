#pragma once
// GameStateManager: the game-state machine placed in the scene. On top of the generic wiring it
// starts in the main menu and adds this game's transitions: target reached completes the level,
// the level buttons load the next (or the same) level, and the settings buttons switch between
// the main menu and the settings screen.
#include "flow/game_state_manager_base.h"

class Ball;

class GameStateManager : public GameStateManagerBase {
public:
    static constexpr const char* TypeName = "GameStateManager";
    void Init() override;
    // A developer's shortcut: wins the level being shown as though its target had just been
    // reached. From the menus play starts first, so whatever follows a won level (coins, sounds,
    // effects, analytics) sees the usual Gameplay to LevelComplete. Nothing happens once the level
    // is over.
    void CompleteLevel();
    // From the main menu, loads the day's challenge in place of the player's level, using the
    // day's one attempt. False (and the player's level stays) when today's was used already, or
    // the level cannot be made.
    bool PlayDaily();

private:
    void OnNextLevelButtonClicked();
    void OnRetryButtonClicked();
    void OnTargetReached(Ball* ball);
    void OnSettingsButtonClicked();
    void OnCloseSettingsButtonClicked();
    void OnDailyButtonClicked() { PlayDaily(); }
};
