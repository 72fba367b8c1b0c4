/*
 * Drives a game-state manager through the shared static events and direct calls that move it, then
 * compares the transitions it announces with lists of "old -> new" strings. The start-up cases add
 * the managers inside the test because their order is what varies, while the transition cases
 * begin from a fixture that has already reached MainMenu. The recorders for changes, loads and log
 * lines collect from the point where they are declared, so their place in a test decides which
 * set-up steps count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "board/spawner.h"
#include "flow/game_state_manager.h"
#include "flow/input_manager.h"
#include "flow/screen_button_events.h"
#include "flow_fixture.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace {

using flow_test::FlowFixture;
using flow_test::kFrame;
using flow_test::LoadedLevels;
using flow_test::StateChanges;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

struct StartUp {
    bool levelManagerFirst;
    bool noUI;
    // Transitions expected during the first frame, oldest first.
    std::vector<std::string> changes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartUp; without it a failing case would print the struct's raw bytes.
void PrintTo(const StartUp& s, std::ostream* os) {
    *os << (s.levelManagerFirst ? "level manager first" : "game-state manager first")
        << (s.noUI ? ", without menus" : ", with menus");
}

class GameStateStartUp : public FlowFixture, public ::testing::WithParamInterface<StartUp> {};

// Whichever manager the scene starts first, the game ends up in the main menu of the first
// level; without menus a load goes straight to gameplay.
TEST_P(GameStateStartUp, ReachesTheFirstLevelInEitherStartOrder) {
    const StartUp& p = GetParam();
    // The recorders come before both managers so that anything raised while a manager is being
    // added is caught as well.
    StateChanges changes;
    LoadedLevels loaded;
    if (p.levelManagerFirst) AddLevelManager();
    GameStateManager& states = AddGameStateManager(p.noUI);
    if (!p.levelManagerFirst) AddLevelManager();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_THAT(changes.seen, IsEmpty()) << "nothing changes before the first frame";

    scene.Step(kFrame);
    EXPECT_THAT(changes.seen, ElementsAreArray(p.changes));
    EXPECT_THAT(loaded.seen, ElementsAre("Level 1.json"));
    // LastGameState holds the state the last change ended in, not the one it left: after "Gameplay
    // -> MainMenu" both calls return MainMenu.
    EXPECT_EQ(states.LastGameState(), states.GameState());
}

// With menus both orders give the same two changes. Without menus the order shows: the run ends on
// MainMenu when the level manager is first and on Gameplay when it is second.
INSTANTIATE_TEST_SUITE_P(
    Orders, GameStateStartUp,
    ::testing::Values(
        StartUp{true, false, {"None -> MainMenu", "MainMenu -> MainMenu"}},
        StartUp{false, false, {"None -> MainMenu", "MainMenu -> MainMenu"}},
        StartUp{true, true, {"None -> Gameplay", "Gameplay -> Gameplay", "Gameplay -> MainMenu"}},
        StartUp{false, true, {"None -> MainMenu", "MainMenu -> Gameplay", "Gameplay -> Gameplay"}}),
    [](const ::testing::TestParamInfo<StartUp>& run) {
        // Test names must be unique and free of spaces, so PrintTo's text cannot serve here;
        // {true, true} becomes LevelManagerFirstWithoutMenus.
        return std::string(run.param.levelManagerFirst ? "LevelManagerFirst" : "GameStateManagerFirst") +
               (run.param.noUI ? "WithoutMenus" : "WithMenus");
    });

class GameStateTransitions : public FlowFixture {
protected:
    void SetUp() override {
        levelManager = &AddLevelManager();
        states = &AddGameStateManager();
        // The managers change no state until a frame runs, so this step is what brings the game to
        // MainMenu. If the assertion below fails, GoogleTest skips the test body.
        scene.Step(kFrame);
        ASSERT_EQ(states->GameState(), GameState::MainMenu);
    }
    LevelManager* levelManager = nullptr;
    GameStateManager* states = nullptr;
};

TEST_F(GameStateTransitions, FollowTheTriggerTable) {
    struct Case {
        const char* trigger;
        GameState from;
        std::function<void()> raise;
        GameState to;
        std::vector<std::string> log;
        // Value of the index variable, not of the stored preference, which is one ahead after a
        // win.
        int levelIndexAfter;
        int loads;
    };
    auto firstInput = [] { InputManager::FirstInputDetectedEvent.Raise(); };
    auto target = [] { Spawner::TargetReachedEvent.Raise(nullptr); };
    auto settings = [] { MainMenuUIEvents::SettingsButtonClickedEvent.Raise(); };
    auto close = [] { SettingsUIEvents::CloseSettingsButtonClickedEvent.Raise(); };
    auto next = [] { LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise(); };
    auto retry = [] { LevelFailedUIEvents::RetryButtonClickedEvent.Raise(); };
    const std::string reached = "<color=blue>Target reached</color>";
    // Rows whose two states are equal show a trigger being ignored; the buttons still log there,
    // the target does not. The Gameplay | Settings row shows that the target needs the state to be
    // exactly Gameplay, not merely to contain that flag.
    const Case cases[] = {
        {"first input", GameState::MainMenu, firstInput, GameState::Gameplay, {}, 0, 0},
        {"first input", GameState::LevelComplete, firstInput, GameState::Gameplay, {}, 0, 0},
        {"target", GameState::Gameplay, target, GameState::LevelComplete, {reached}, 0, 0},
        {"target", GameState::MainMenu, target, GameState::MainMenu, {}, 0, 0},
        {"target",
         GameState::Gameplay | GameState::Settings,
         target,
         GameState::Gameplay | GameState::Settings,
         {},
         0,
         0},
        {"settings", GameState::MainMenu, settings, GameState::Settings, {"Settings button clicked"}, 0, 0},
        {"settings", GameState::Gameplay, settings, GameState::Gameplay, {"Settings button clicked"}, 0, 0},
        {"close", GameState::Settings, close, GameState::MainMenu, {"Close settings button clicked"}, 0, 0},
        {"close", GameState::MainMenu, close, GameState::MainMenu, {"Close settings button clicked"}, 0, 0},
        {"next level",
         GameState::LevelComplete,
         next,
         GameState::MainMenu,
         {"Next level button clicked"},
         1,
         1},
        {"retry", GameState::LevelFailed, retry, GameState::MainMenu, {"Retry level button clicked"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " in " + ToString(c.from));
        // Rows share one pair of managers. This also returns the stored index to 0, which the
        // winning row leaves at 1, and it runs before the recorders exist so that set-up is not
        // counted.
        levelManager->SetLevelIndex(0);
        states->SetGameState(c.from);
        LoadedLevels loaded;
        engine::Log::Capture log;
        c.raise();
        EXPECT_EQ(states->GameState(), c.to);
        EXPECT_THAT(log.texts(), ElementsAreArray(c.log));
        EXPECT_EQ(levelIndex->Value(), c.levelIndexAfter);
        // A win stores the step past the level with its coins; the variable moves on the next level.
        const bool won = c.from == GameState::Gameplay && c.to == GameState::LevelComplete;
        // The winning row leaves the variable at 0 and the store at 1. In the next-level row the
        // variable reaches 1 and the store stays at 1, so the step is not counted twice.
        EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), c.levelIndexAfter + (won ? 1 : 0));
        EXPECT_EQ(loaded.seen.size(), static_cast<std::size_t>(c.loads));
    }
}

TEST_F(GameStateTransitions, TheNextLevelButtonLoadsTheNextLevelInPlaceOfTheCurrentOne) {
    StateChanges changes;
    states->SetGameState(GameState::LevelComplete);
    LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise();
    // A single match also proves that the level loaded by the fixture is gone.
    EXPECT_THAT(LevelObjects(), ElementsAre("Pack+Level 2.json"));
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 1);
    EXPECT_THAT(changes.seen, ElementsAre("MainMenu -> LevelComplete", "LevelComplete -> MainMenu"));
}

// Every change reports the state the previous one ended in, even when nothing moves.
TEST_F(GameStateTransitions, WritingTheSameStateAgainIsAChangeToo) {
    StateChanges changes;
    states->SetGameState(GameState::MainMenu);
    states->SetGameState(GameState::Gameplay);
    states->SetGameState(GameState::Gameplay);
    EXPECT_THAT(changes.seen,
                ElementsAre("MainMenu -> MainMenu", "MainMenu -> Gameplay", "Gameplay -> Gameplay"));
    EXPECT_EQ(states->LastGameState(), GameState::Gameplay);
}

// The developer's shortcut wins a level that is on; the board is not needed for it.
TEST_F(GameStateTransitions, CompletingTheLevelWinsItFromTheMenusAndFromPlayOnly) {
    struct Case {
        GameState from;
        std::vector<std::string> changes;
    };
    // clang-format off
    const Case cases[] = {
        {GameState::MainMenu,      {"MainMenu -> Gameplay", "Gameplay -> LevelComplete"}},
        {GameState::Settings,      {"Settings -> Gameplay", "Gameplay -> LevelComplete"}},
        {GameState::Gameplay,      {"Gameplay -> LevelComplete"}},
        {GameState::LevelComplete, {}},
        {GameState::LevelFailed,   {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.from));
        states->SetGameState(c.from);
        // Declared after the state is set, so the list holds only what CompleteLevel causes; an
        // empty list means the call did nothing. From a menu it passes through Gameplay first, so
        // the win itself is the same transition in each case.
        StateChanges changes;
        states->CompleteLevel();
        EXPECT_THAT(changes.seen, ElementsAreArray(c.changes));
    }
}

TEST_F(FlowFixture, InputAndMovementMasksContainTheCurrentState) {
    GameStateManager& states = Add<GameStateManager>("GameStateManager", [](GameStateManager& m) {
        m.userInputAllowedStates = GameState::Gameplay;
        m.playerMovementAllowedStates = GameState::Gameplay | GameState::LevelComplete;
    });
    // No state has been set yet, so it is None, which has no bits that a mask could lack.
    EXPECT_TRUE(states.userInputAllowed()) << "None is in every mask";
    states.SetGameState(GameState::MainMenu);
    EXPECT_FALSE(states.userInputAllowed());
    EXPECT_FALSE(states.playerMovementAllowed());
    // LevelComplete is in the movement mask but not in the input mask, so the two answers must
    // differ.
    states.SetGameState(GameState::LevelComplete);
    EXPECT_FALSE(states.userInputAllowed());
    EXPECT_TRUE(states.playerMovementAllowed());
}

}  // namespace
