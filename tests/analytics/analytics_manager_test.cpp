// The level analytics lines: what they carry and the order they come in, whoever hears the
// level buttons first.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "board/spawner.h"
#include "flow/flow_fixture.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "screens/screen_button_events.h"

namespace {

using flow_test::kFrame;

// When the analytics component joins, relative to the game-state manager.
enum class Joins { BeforeTheStateMachine, AfterIt, AfterItStarted };
const char* NameOf(Joins joins) {
    switch (joins) {
        case Joins::BeforeTheStateMachine:
            return "BeforeTheStateMachine";
        case Joins::AfterIt:
            return "AfterIt";
        case Joins::AfterItStarted:
            return "AfterItStarted";
    }
    // Reached only for a value outside the enumerators; it keeps the function from ending without
    // a return.
    return "";
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Joins`.
// Failures then print the name instead of raw bytes.
void PrintTo(Joins joins, std::ostream* out) {
    *out << NameOf(joins);
}

// Each test runs once per `Joins` value and expects the same lines, so the order of joining must
// not show in the log.
class Analytics : public flow_test::FlowFixture, public ::testing::WithParamInterface<Joins> {
protected:
    // The game at `storedIndex`, in the main menu of its level.
    void StartAt(int storedIndex) {
        // The stored index has to be set before the level manager is added, so that the game
        // starts from it.
        engine::Prefs::SetInt("LevelIndex", storedIndex);
        AddLevelManager();
        if (GetParam() == Joins::BeforeTheStateMachine) AddAnalytics();
        states = &AddGameStateManager();
        if (GetParam() == Joins::AfterIt) AddAnalytics();
        scene.Step(kFrame);
        if (GetParam() == Joins::AfterItStarted) {
            AddAnalytics();
            states->RequestLevelLoad();  // its first level was loaded before it joined
        }
    }
    void AddAnalytics() {
        Add<NotTarvick::AnalyticsManager>("Analytics", [](NotTarvick::AnalyticsManager&) {});
    }
    // Keeps only the analytics lines, in logged order. Tests compare the whole list, so an extra,
    // missing or swapped line fails.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::string& text : log.texts())
            if (text.find("GA event") != std::string::npos) lines.push_back(text);
        return lines;
    }

    engine::Log::Capture log;
    GameStateManager* states = nullptr;
};

// Must match the logged text exactly, colour tags included.
std::string Line(const std::string& what) {
    return "<color=green>GA event: " + what + "</color>";
}

// From index 7 the press must give "Complete 7" before "Start 8": the completed level is reported
// under its own number, not the next one's.
TEST_P(Analytics, NextAfterACompletedLevelReportsItBeforeTheNextOneStarts) {
    StartAt(7);
    states->SetGameState(GameState::Gameplay);
    Spawner::TargetReachedEvent.Raise(nullptr);
    ASSERT_EQ(states->GameState(), GameState::LevelComplete);
    LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise();
    scene.Step(kFrame);
    const std::vector<std::string> expected{Line("Start 7"), Line("Complete 7"), Line("Start 8")};
    EXPECT_EQ(Lines(), expected);
}

// Retry leaves the index at 3, so the second start carries the same number as the first.
TEST_P(Analytics, RetryAfterAFailedLevelReportsTheSameNumberTwice) {
    StartAt(3);
    states->SetGameState(GameState::Gameplay);
    states->SetGameState(GameState::LevelFailed);
    LevelFailedUIEvents::RetryButtonClickedEvent.Raise();
    scene.Step(kFrame);
    const std::vector<std::string> expected{Line("Start 3"), Line("Fail 3"), Line("Start 3")};
    EXPECT_EQ(Lines(), expected);
}

// Makes the same calls as the settings screen: set the index, then load. Level 0 was neither
// completed nor failed, so only the two starts are expected.
TEST_P(Analytics, ALevelLeftThroughTheSettingsOnlyStartsTheNewOne) {
    StartAt(0);
    LevelManagerBase* manager = LevelManagerBase::Instance();
    manager->SetLevelIndex(2);
    manager->LoadLevel();
    scene.Step(kFrame);
    const std::vector<std::string> expected{Line("Start 0"), Line("Start 2")};
    EXPECT_EQ(Lines(), expected);
}

// The state reaches `LevelComplete`, yet no "Complete 4" is expected because the next-level button
// was never pressed. The index is unchanged, hence "Start 4" twice.
TEST_P(Analytics, ALoadThatNoPressAskedForStillStartsOnItsFrame) {
    StartAt(4);
    states->SetGameState(GameState::Gameplay);
    states->SetGameState(GameState::LevelComplete);
    LevelManagerBase::Instance()->LoadLevel();  // not through the level-complete screen
    scene.Step(kFrame);
    const std::vector<std::string> expected{Line("Start 4"), Line("Start 4")};
    EXPECT_EQ(Lines(), expected);
}

// Three ways of joining times four tests gives twelve runs.
INSTANTIATE_TEST_SUITE_P(Joining, Analytics,
                         ::testing::Values(Joins::BeforeTheStateMachine, Joins::AfterIt,
                                           Joins::AfterItStarted),
                         [](const ::testing::TestParamInfo<Joins>& joined) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, which the enumerator names satisfy.
                             return std::string(NameOf(joined.param));
                         });

}  // namespace
