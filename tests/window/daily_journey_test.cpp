// The daily challenge, played with scripted taps: the menu's Daily button loads the day's made
// level in place of the player's own, a win keeps the day's result and not a step of the
// player's progress, the button then shares the result's line, and the day cannot be played again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "flow/daily_challenge.h"
#include "flow/game_state_manager.h"
#include "flow/level_manager_base.h"
#include "platform/clipboard/clipboard.h"
#include "platform/scene.h"
#include "support/game_journey.h"

namespace {

// Boots the game on a given save and drives it by tapping UI paths and running frames. Both tests
// go from the main menu to the daily board, win it, and return to the player's own level. After
// each step they compare what the player sees, such as labels and the level in play, with what the
// game keeps, such as the save. Order matters: Start must come before any tap, and a Run lets a
// screen change finish before it is checked.
class DailyJourney : public test_support::GameJourney {
protected:
    void SetUp() override {
        GameJourney::SetUp();
        ::setenv(DailyChallenge::DateVariable, "2026-12-31", 1);
    }
    void TearDown() override {
        ::unsetenv(DailyChallenge::DateVariable);
        GameJourney::TearDown();
    }
    void Start(const nlohmann::json& saved) {
        Boot(saved);
        Run(120);  // the menu fades in
    }
    // This overload hides the base's Tap, so the call must name GameJourney: an unqualified
    // two-argument call would not compile.
    void Tap(const std::string& path) { GameJourney::Tap(path, 40); }
    // The player's own levels carry a file name ("Level 3.json") and the daily's has no extension,
    // so the two differ even with equal numbers.
    std::string LevelInPlay() { return LevelManagerBase::Instance()->CurrentLevelObject()->name(); }
};

constexpr const char* kDaily = "MainMenu/Contents/DailyButton";

TEST_F(DailyJourney, TheDailyIsPlayedOnceForAResultThatIsSharedAndTheLevelStaysTheSame) {
    // LevelIndex counts from zero, so 2 is "Level 3.json".
    Start({{"LevelIndex", 2}, {"CollectablesCount", 40}});
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(TextOf(std::string(kDaily) + "/Label"), "Daily");
    ASSERT_EQ(LevelInPlay(), "Level 3.json");

    // This tap only swaps the board; play starts with the later tap on MainMenuTap.
    Tap(kDaily);
    const std::string daily = "Level " + std::to_string(DailyChallenge::LevelNumber({2026, 12, 31}));
    EXPECT_EQ(LevelInPlay(), daily);
    EXPECT_EQ(State(), GameState::MainMenu) << "the day's board waits for the tap that plays it";
    EXPECT_EQ(DumpState().value("daily", false), true);
    EXPECT_EQ(TextOf(std::string(kDaily) + "/Label"), "Played");
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Daily Dec 31")
        << "the menu names the day's board";
    nlohmann::json saved = Saved();
    // The date is saved as one number, year, month, day: 2026 * 10000 + 12 * 100 + 31 = 20261231.
    // It is read before play begins, so leaving now would still use up the attempt.
    EXPECT_EQ(saved.value("DailyDate", 0), 20261231) << "the attempt is used when it starts";
    EXPECT_EQ(saved.value("LevelIndex", -1), 2);

    Tap("MainMenu/Contents/MainMenuTap");
    ASSERT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/LevelText"), "Daily Dec 31") << "the level pill in play";

    // The win is called directly, so the test does not depend on how the day's board is solved.
    game_->scene().FindFirst<GameStateManager>()->CompleteLevel();
    Run(60);
    ASSERT_EQ(State(), GameState::LevelComplete);
    EXPECT_EQ(TextOf("LevelComplete/Contents/LevelText"), "Daily Dec 31");
    saved = Saved();
    EXPECT_EQ(saved.value("LevelIndex", -1), 2) << "the daily steps no level on";
    EXPECT_EQ(saved.value("DailyOutcome", 0), 1);
    EXPECT_FALSE(saved.contains("LevelStars2")) << "the daily's stars are not the player's level's";
    // A missing key reads as 0 and fails the check below.
    const int stars = saved.value("DailyStars", 0);
    EXPECT_GE(stars, 1);

    Tap("LevelComplete/Contents/NextLevelButton");
    Run(60);
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(LevelInPlay(), "Level 3.json") << "back to the player's own level";
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 3");
    EXPECT_EQ(TextOf(std::string(kDaily) + "/Label"), "Share");

    // Counted before the tap, so only the request made by this tap is measured.
    const int requests = engine::Clipboard::RequestCount();
    Tap(kDaily);
    EXPECT_EQ(engine::Clipboard::RequestCount(), requests + 1);
    const std::string& line = engine::Clipboard::LastText();
    // rfind from position 0 can match only at the start, so this checks the line's prefix.
    EXPECT_EQ(line.rfind("mergeshot daily 2026-12-31: won in ", 0), 0u) << line;
    EXPECT_EQ(line.find(daily), std::string::npos) << "nothing of the board";
    const nlohmann::ordered_json dump = DumpState();
    EXPECT_EQ(dump["clipboard"]["text"], line) << "the state dump shows what was asked of the clipboard";
    EXPECT_FALSE(dump.contains("daily")) << "the player's own level is in play";
    EXPECT_EQ(LevelInPlay(), "Level 3.json") << "a played day is not played again";
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(Saved().value("LevelIndex", -1), 2);
}

// A new player's daily board is no first level: the tutorial hand stays away from it, and is
// back on the first level the player comes home to.
TEST_F(DailyJourney, ANewPlayersDailyHasNoTutorialHandAndTheirFirstLevelKeepsIt) {
    // An empty save stands for the new player, who begins on "Level 1.json".
    Start({});
    // The same pointer is read after the daily and again back home, so the hand has to be switched
    // off and on, not destroyed and made anew.
    const engine::SceneObject* hand = game_->scene().FindObject("TutorialHand");
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->activeSelf()) << "the first level teaches with the hand";

    Tap(kDaily);
    ASSERT_TRUE(LevelManagerBase::Instance()->DailyInPlay());
    EXPECT_FALSE(hand->activeSelf()) << "the tutorial hand stood on the day's board";

    game_->scene().FindFirst<GameStateManager>()->CompleteLevel();
    Run(60);
    ASSERT_EQ(State(), GameState::LevelComplete);
    Tap("LevelComplete/Contents/NextLevelButton");
    Run(60);
    // Still level 1 after a win: the daily did not advance the new player either.
    ASSERT_EQ(LevelInPlay(), "Level 1.json");
    EXPECT_TRUE(hand->activeSelf()) << "the first level lost its tutorial to the daily";
    // Entering play again shows that the pill's daily title does not linger.
    Tap("MainMenu/Contents/MainMenuTap");
    ASSERT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/LevelText"), "Level 1")
        << "the pill names the player's level again";
}

}  // namespace
