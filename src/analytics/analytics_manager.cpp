/*
 * Turns level events into log lines and keeps them in order. A level's end sets endUnreported_,
 * which makes OnLevelLoaded park the new index in heldStart_; the button press, or else the next
 * Update, writes the parked Start and clears both.
 */
#include "analytics/analytics_manager.h"

#include <fmt/format.h>

#include "board/level.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "screens/screen_button_events.h"

namespace NotTarvick {

namespace {

int StoredLevelIndex() {
    LevelManagerBase* levels = LevelManagerBase::Instance();
    // Index 0 also stands for a missing manager or one without a levelIndex.
    return levels && levels->levelIndex ? levels->CurrentLevelIndex() : 0;
}

void WriteLine(const char* what, int index) {
    engine::Log::Info(fmt::format("<color=green>GA event: {0} {1}</color>", what, index));
}

}  // namespace

void AnalyticsManager::Describe(engine::Fields& f) {
    f("actualLevelIndex", actualLevelIndex)("currentLevelName", currentLevelName);
    f("latestLevelIndex", latestLevelIndex);
}

void AnalyticsManager::OnCreate() {
    Subscribe<&AnalyticsManager::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
    Subscribe<&AnalyticsManager::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Subscribe<&AnalyticsManager::OnNextLevelButtonClicked>(
        LevelCompleteUIEvents::NextLevelButtonClickedEvent);
    Subscribe<&AnalyticsManager::OnRetryButtonClicked>(LevelFailedUIEvents::RetryButtonClickedEvent);
}

void AnalyticsManager::OnLevelLoaded(Level* level) {
    currentLevelName = level ? level->gameObject().name() : std::string();
    actualLevelIndex = StoredLevelIndex();
    if (endUnreported_)
        heldStart_ = actualLevelIndex;
    else
        WriteLine("Start", actualLevelIndex);
}

void AnalyticsManager::OnGameStateChanged(GameStateChange change) {
    if (change.to == GameState::LevelComplete || change.to == GameState::LevelFailed) {
        // Taken now because the stored index may move before the press is heard: ending at 3 with
        // 4 stored by then still logs Complete 3, then Start 4.
        latestLevelIndex = StoredLevelIndex();
        endUnreported_ = true;
    }
}

void AnalyticsManager::OnNextLevelButtonClicked() {
    WriteLine("Complete", latestLevelIndex);
    WriteHeldStart();
}

void AnalyticsManager::OnRetryButtonClicked() {
    WriteLine("Fail", latestLevelIndex);
    WriteHeldStart();
}

// A load that no press reported (the level left another way) still gets its line, a frame late.
void AnalyticsManager::Update() {
    // With no load held, endUnreported_ stays set, however long the player waits on the end
    // screen.
    if (heldStart_) WriteHeldStart();
}

void AnalyticsManager::WriteHeldStart() {
    // When the press is heard before the load, nothing is held yet, and clearing the flag lets
    // that load write its Start at once.
    endUnreported_ = false;
    if (heldStart_) WriteLine("Start", *heldStart_);
    heldStart_.reset();
}

}  // namespace NotTarvick
