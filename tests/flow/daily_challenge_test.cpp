// The daily challenge: a level for each day that every player shares, one attempt a day kept in
// the preference store, a result line to share, and the player's own progress left where it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "flow/daily_challenge.h"
#include "flow/screen_button_events.h"
#include "flow_fixture.h"
#include "platform/clipboard/clipboard.h"
#include "platform/log.h"
#include "platform/strings.h"

using namespace flow_test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace dc = DailyChallenge;

namespace {

dc::Date Day(const std::string& text) {
    std::optional<dc::Date> date = dc::ParseDate(text);
    EXPECT_TRUE(date) << text;
    return date.value_or(dc::Date{});
}

// Sets the day the game reads as today, for as long as the test runs.
class TodayIs {
public:
    explicit TodayIs(const char* day) { ::setenv(dc::DateVariable, day, 1); }
    ~TodayIs() { ::unsetenv(dc::DateVariable); }
};

}  // namespace

TEST(DailyChallengeDate, ReadsOnlyRealDaysAndNumbersEachDayOnce) {
    const std::pair<const char*, bool> texts[] = {
        {"2026-12-31", true},  {"2028-02-29", true},  {"2000-01-01", true},   {"2027-02-29", false},
        {"2026-13-01", false}, {"2026-00-10", false}, {"2026-04-31", false},  {"1999-12-31", false},
        {"2026-1-01", false},  {"26-01-01", false},   {"2026-01-01x", false}, {"", false},
    };
    for (const auto& [text, real] : texts) {
        EXPECT_EQ(dc::ParseDate(text).has_value(), real) << text;
        if (real) {
            EXPECT_EQ(dc::ToString(*dc::ParseDate(text)), text);
        }
    }
    EXPECT_EQ(dc::Key(Day("2026-03-07")), 20260307);

    EXPECT_EQ(dc::LevelNumber(Day("2000-01-01")), dc::DailyFirstNumber);
    EXPECT_EQ(dc::LevelNumber(Day("2026-12-31")), dc::LevelNumber(Day("2026-12-31")));
    // Across month, year and leap-day boundaries each day is the one before it plus one.
    const std::pair<const char*, const char*> nextDays[] = {{"2027-12-31", "2028-01-01"},
                                                            {"2028-02-28", "2028-02-29"},
                                                            {"2028-02-29", "2028-03-01"},
                                                            {"2027-02-28", "2027-03-01"},
                                                            {"2026-04-30", "2026-05-01"}};
    for (const auto& [day, next] : nextDays)
        EXPECT_EQ(dc::LevelNumber(Day(next)), dc::LevelNumber(Day(day)) + 1) << next;
}

TEST(DailyChallengeDate, TodayIsTheDayTheEnvironmentNamesElseTheClocks) {
    {
        TodayIs today("2031-07-04");
        EXPECT_EQ(dc::Today(), Day("2031-07-04"));
    }
    EXPECT_GE(dc::Today().year, 2024);
    TodayIs broken("tomorrow");
    engine::Log::Capture log;
    EXPECT_NE(dc::Today(), Day("2031-07-04")) << "the clock's day, not the one named before";
    EXPECT_THAT(log.texts(), Contains(HasSubstr("MERGESHOT_DATE \"tomorrow\" is not a day")));
}

// The share line in the game's words, in English unless a test chooses otherwise.
class DailyChallengeShare : public FlowFixture {
protected:
    ~DailyChallengeShare() override { engine::Strings::SetLanguage(0); }
};

TEST_F(DailyChallengeShare, TheLineNamesTheDayShotsAndStarsOnly) {
    const dc::Date day = Day("2026-12-31");
    struct Case {
        dc::Result result;
        const char* text;
    };
    const Case cases[] = {
        {{dc::Outcome::Won, 7, 2}, "mergeshot daily 2026-12-31: won in 7 shots \u2605\u2605\u2606"},
        {{dc::Outcome::Won, 1, 3}, "mergeshot daily 2026-12-31: won in 1 shot \u2605\u2605\u2605"},
        {{dc::Outcome::Lost, 12, 0}, "mergeshot daily 2026-12-31: not won in 12 shots"},
        {{dc::Outcome::Unfinished, 3, 0}, "mergeshot daily 2026-12-31: left unfinished"},
    };
    for (const Case& c : cases) EXPECT_EQ(dc::ShareText(day, c.result), c.text);
}

TEST_F(DailyChallengeShare, TheLineIsInThePlayersLanguageWithItsPlurals) {
    const dc::Date day = Day("2026-12-31");
    struct Case {
        const char* language;
        dc::Result result;
        const char* text;
    };
    const Case cases[] = {
        {"es", {dc::Outcome::Won, 1, 3}, "mergeshot diario 2026-12-31: ganado en 1 tiro \u2605\u2605\u2605"},
        {"ru",
         {dc::Outcome::Won, 2, 2},
         "mergeshot задание 2026-12-31: пройдено за 2 броска \u2605\u2605\u2606"},
        {"ru", {dc::Outcome::Lost, 5, 0}, "mergeshot задание 2026-12-31: не пройдено за 5 бросков"},
        {"de", {dc::Outcome::Unfinished, 3, 0}, "mergeshot täglich 2026-12-31: nicht beendet"},
    };
    for (const Case& c : cases) {
        engine::Strings::SetLanguage(engine::Strings::FromLocale(c.language));
        EXPECT_EQ(dc::ShareText(day, c.result), c.text) << c.language;
    }
}

using DailyChallengeTest = FlowFixture;

TEST_F(DailyChallengeTest, OneAttemptADayWhoseResultIsKeptAndShared) {
    const dc::Date today = Day("2026-12-31");
    EXPECT_FALSE(dc::PlayedOn(today)) << "a store without the daily's keys never played one";
    EXPECT_FALSE(dc::ResultOn(today));
    EXPECT_FALSE(dc::ShareResult(today));
    EXPECT_FALSE(dc::Finish({dc::Outcome::Won, 4, 3})) << "no attempt was started";

    ASSERT_TRUE(dc::Begin(today));
    EXPECT_TRUE(dc::PlayedOn(today));
    EXPECT_FALSE(dc::Begin(today)) << "the attempt is used when it starts";
    EXPECT_EQ(dc::ResultOn(today)->outcome, dc::Outcome::Unfinished);
    EXPECT_FALSE(dc::ShareResult(today)) << "nothing to share before the end";

    ASSERT_TRUE(dc::Finish({dc::Outcome::Lost, 9, 0}));
    EXPECT_FALSE(dc::Finish({dc::Outcome::Won, 11, 1})) << "a later win does not replace the result";
    EXPECT_FALSE(dc::Finish({dc::Outcome::Lost, 12, 0}, true));
    EXPECT_FALSE(dc::Begin(today));

    // The state is on disk, and read back by a new run.
    std::ostringstream file;
    file << std::ifstream(engine::Prefs::FilePath()).rdbuf();
    EXPECT_THAT(file.str(), HasSubstr("\"DailyDate\": 20261231"));
    engine::Prefs::Open(prefsDir.string());
    const std::optional<dc::Result> kept = dc::ResultOn(today);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->outcome, dc::Outcome::Lost);
    EXPECT_EQ(kept->shots, 9);

    const int requests = engine::Clipboard::RequestCount();
    ASSERT_TRUE(dc::ShareResult(today));
    EXPECT_EQ(engine::Clipboard::LastText(), "mergeshot daily 2026-12-31: not won in 9 shots");
    EXPECT_EQ(engine::Clipboard::RequestCount(), requests + 1);

    // The same attempt played on past its loss (shots bought on the fail screen) may still win,
    // once.
    ASSERT_TRUE(dc::Finish({dc::Outcome::Won, 12, 1}, true));
    EXPECT_FALSE(dc::Finish({dc::Outcome::Won, 13, 1}, true));
    EXPECT_EQ(dc::ResultOn(today)->shots, 12);
    ASSERT_TRUE(dc::ShareResult(today));
    EXPECT_EQ(engine::Clipboard::LastText(),
              "mergeshot daily 2026-12-31: won in 12 shots \u2605\u2606\u2606");

    const dc::Date tomorrow = Day("2027-01-01");
    EXPECT_FALSE(dc::PlayedOn(tomorrow));
    EXPECT_TRUE(dc::Begin(tomorrow)) << "the next day has an attempt of its own";
}

// The daily plays a made level of its own and leaves the player's level index, and the stored
// one, where they were; the next level after it is the player's own again.
TEST_F(DailyChallengeTest, TheDailyLeavesThePlayersProgressAlone) {
    TodayIs today("2026-12-31");
    std::vector<int> asked;
    LevelManager::SetLevelMaker([&](int number) -> std::shared_ptr<engine::Template> {
        asked.push_back(number);
        nlohmann::json level = {
            {"name", "made"},
            {"components", {{{"type", "Level"}, {"info", {{"target", 3}, {"table", {{{"column", {0}}}}}}}}}}};
        return std::make_shared<engine::Template>(engine::BuildTree(level, "made"), "made");
    });
    engine::Prefs::SetInt("LevelIndex", 1);
    LevelManager& levelManager = AddLevelManager();
    GameStateManager& states = AddGameStateManager();
    scene.Step(kFrame);
    ASSERT_EQ(states.GameState(), GameState::MainMenu);
    ASSERT_THAT(LevelObjects(), ElementsAre("Pack+Level 2.json"));

    ASSERT_TRUE(states.PlayDaily());
    const int number = dc::LevelNumber(Day("2026-12-31"));
    EXPECT_THAT(asked, ElementsAre(number));
    EXPECT_THAT(LevelObjects(), ElementsAre("Level " + std::to_string(number)));
    EXPECT_TRUE(levelManager.DailyInPlay());
    EXPECT_EQ(states.GameState(), GameState::MainMenu);

    // Winning it, and asking for the next level, step nothing.
    levelManager.KeepStepPastThisLevel();
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 1);
    LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise();
    EXPECT_EQ(levelIndex->Value(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 1);
    EXPECT_FALSE(levelManager.DailyInPlay());
    EXPECT_THAT(LevelObjects(), ElementsAre("Pack+Level 2.json"));

    // Today's attempt is gone; the menu's button asks again and nothing is loaded.
    engine::Log::Capture log;
    MainMenuUIEvents::DailyButtonClickedEvent.Raise();
    EXPECT_THAT(asked, ElementsAre(number));
    EXPECT_THAT(LevelObjects(), ElementsAre("Pack+Level 2.json"));
    EXPECT_THAT(log.texts(), Contains(HasSubstr("The daily challenge of 2026-12-31 is played already")));
    // Normal play still steps on.
    LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise();
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 2);
    LevelManager::SetLevelMaker({});
}
