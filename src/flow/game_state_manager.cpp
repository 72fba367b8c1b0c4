#include "flow/game_state_manager.h"

#include "board/spawner.h"
#include "flow/daily_challenge.h"
#include "flow/level_manager.h"
#include "flow/level_manager_base.h"
#include "flow/screen_button_events.h"
#include "platform/log.h"

void GameStateManager::Init() {
    GameStateManagerBase::Init();
    SetGameState(GameState::MainMenu);
    Subscribe<&GameStateManager::OnNextLevelButtonClicked>(
        LevelCompleteUIEvents::NextLevelButtonClickedEvent);
    Subscribe<&GameStateManager::OnRetryButtonClicked>(LevelFailedUIEvents::RetryButtonClickedEvent);
    Subscribe<&GameStateManager::OnTargetReached>(Spawner::TargetReachedEvent);
    Subscribe<&GameStateManager::OnDailyButtonClicked>(MainMenuUIEvents::DailyButtonClickedEvent);
    Subscribe<&GameStateManager::OnSettingsButtonClicked>(MainMenuUIEvents::SettingsButtonClickedEvent);
    Subscribe<&GameStateManager::OnCloseSettingsButtonClicked>(
        SettingsUIEvents::CloseSettingsButtonClickedEvent);
}

// The level buttons leave the state alone: the load they ask for brings back the main menu.
void GameStateManager::OnNextLevelButtonClicked() {
    engine::Log::Info("Next level button clicked");
    // A replay won goes back to the player's own level rather than past it.
    if (LevelManagerBase* levels = Manager<LevelManagerBase>::Instance())
        if (!levels->EndReplay()) levels->IncrementLevelIndex();
    RequestLevelLoad();
}

bool GameStateManager::PlayDaily() {
    if (GameState() != GameState::MainMenu) return false;
    LevelManagerBase* levels = Manager<LevelManagerBase>::Instance();
    if (!levels || !LevelManager::HasLevelMaker()) {
        engine::Log::Warning("The daily challenge needs made levels, and this game has none");
        return false;
    }
    const DailyChallenge::Date today = DailyChallenge::Today();
    if (!DailyChallenge::Begin(today)) {
        engine::Log::Info("The daily challenge of " + DailyChallenge::ToString(today) + " is played already");
        return false;
    }
    engine::Log::Info("Daily challenge of " + DailyChallenge::ToString(today) + " started");
    if (levels->LoadDaily(DailyChallenge::LevelNumber(today))) return true;
    // The attempt stays used: a day whose level cannot be made would fail again on a retry.
    RequestLevelLoad();
    return false;
}

void GameStateManager::OnRetryButtonClicked() {
    engine::Log::Info("Retry level button clicked");
    RequestLevelLoad();
}

void GameStateManager::OnTargetReached(Ball*) {
    if (GameState() != GameState::Gameplay) return;
    engine::Log::Info("<color=blue>Target reached</color>");
    // The step past the won level is kept with the level's coins, which the change below counts
    // in and saves: a player who quits on the level-complete screen comes back to the next level,
    // and cannot earn the same coins twice.
    if (LevelManagerBase* levels = Manager<LevelManagerBase>::Instance()) levels->KeepStepPastThisLevel();
    SetGameState(GameState::LevelComplete);
}

void GameStateManager::CompleteLevel() {
    // Inside this class GameState alone names the accessor, so the type needs the leading "::".
    // GameState::MainMenu still works because name lookup before "::" ignores functions.
    const ::GameState state = GameState();
    if (state != GameState::MainMenu && state != GameState::Settings && state != GameState::Gameplay) return;
    engine::Log::Info("Level completed from the developer panel");
    // Play has to start before the target is reported, since OnTargetReached ignores any other
    // state. During play the write is skipped, as it would raise a needless Gameplay to Gameplay
    // change.
    if (state != GameState::Gameplay) SetGameState(GameState::Gameplay);
    // Without a board to take a ball from, the level is won all the same.
    Spawner* spawner = Manager<Spawner>::Instance();
    if (!spawner || !spawner->ReachTargetNow()) OnTargetReached(nullptr);
}

void GameStateManager::OnSettingsButtonClicked() {
    engine::Log::Info("Settings button clicked");
    // The settings screen opens from the main menu alone; a click in another state is logged and
    // changes nothing. That lets closing it return to the main menu without remembering where the
    // player came from.
    if (GameState() == GameState::MainMenu) SetGameState(GameState::Settings);
}

void GameStateManager::OnCloseSettingsButtonClicked() {
    engine::Log::Info("Close settings button clicked");
    if (GameState() == GameState::Settings) SetGameState(GameState::MainMenu);
}
