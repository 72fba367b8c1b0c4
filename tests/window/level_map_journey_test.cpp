// The level map, played with scripted taps: opened from the menu it shows the path with each
// level's best stars and the player's own level marked; a locked level stays shut; an earlier
// level plays again from a tap, and its win keeps the better stars and goes back to the player's
// own level, whose saved progress never moved. A path longer than the screen scrolls with a
// finger and opens on the player's level again.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "feedback/level_map_ui.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/less_motion.h"
#include "support/one_shot_journey.h"

namespace {

class LevelMapJourney : public test_support::OneShotJourney {
protected:
    // How many of a stop's three stars show filled.
    int StarsShown(int stop) {
        const LevelMapUI* map = Find("LevelMap").GetComponent<LevelMapUI>();
        int filled = 0;
        for (int i = 1; i <= 3; ++i)
            filled += Find("LevelMap/Contents/Stop" + std::to_string(stop) + "/Stars/S" + std::to_string(i))
                          .GetComponent<engine::Image>()
                          ->color == map->starFilled;
        return filled;
    }
    LevelManagerBase& Levels() { return *LevelManagerBase::Instance(); }
    // A finger down on the element, moved `by` pixels over a few frames, lifted, and time to settle.
    void Drag(const std::string& path, engine::Vec2 by, int framesAfter = 40) {
        const engine::Vec2 from = Find(path).GetComponent<engine::RectTransform>()->screenRect().center();
        const std::uint64_t at = engine::Time::frameCount() + 2;
        taps_.Down(at, from);
        for (int step = 1; step <= 6; ++step) taps_.Move(at + step, from + by * (step / 6.0f));
        taps_.Up(at + 7, from + by);
        Run(framesAfter);
    }
    float StopHeight(int stop) {
        return Find("LevelMap/Contents/Stop" + std::to_string(stop))
            .GetComponent<engine::RectTransform>()
            ->screenRect()
            .center()
            .y;
    }
};

TEST_F(LevelMapJourney, AnEarlierLevelIsReplayedFromTheMapAndItsWinKeepsTheBestStarsAndTheProgress) {
    Start(
        {{"LevelIndex", 4}, {"LevelStars0", 3}, {"LevelStars1", 1}, {"LevelStars2", 2}, {"LevelStars3", 3}});
    Tap("MainMenu/Contents/LevelMapButton");
    ASSERT_EQ(State(), GameState::LevelMap);
    EXPECT_EQ(Find("LevelMap").GetComponent<engine::CanvasGroup>()->alpha, 1) << "faded in";
    EXPECT_FALSE(Shows("MainMenu/Contents"));

    // The path from level 1 up, with the player's level 5 marked and the ones past it locked.
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "1");
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop5/Number"), "5");
    EXPECT_TRUE(Shows("LevelMap/Contents/Stop5/Here"));
    for (int stop : {1, 4, 6})
        EXPECT_FALSE(Shows("LevelMap/Contents/Stop" + std::to_string(stop) + "/Here")) << stop;
    EXPECT_EQ(StarsShown(1), 3);
    EXPECT_EQ(StarsShown(2), 1);
    EXPECT_EQ(StarsShown(3), 2);
    EXPECT_EQ(StarsShown(5), 0) << "not won yet";
    EXPECT_FALSE(Shows("LevelMap/Contents/Stop6/Stars")) << "a locked level has nothing to show";
    EXPECT_EQ(TextOf("LevelMap/Contents/Stars/StarTotal/Amount"), "9");
    EXPECT_EQ(TextOf("LevelMap/Contents/Goal"), "Next goal: level 5, or replay for 3 stars more");

    Tap("LevelMap/Contents/Stop6");
    EXPECT_EQ(State(), GameState::LevelMap) << "a level not reached stays shut";

    // Level 2 again: the menu comes back with it on the board, the progress untouched.
    Tap("LevelMap/Contents/Stop2");
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_TRUE(Shows("MainMenu/Contents"));
    EXPECT_EQ(Levels().PlayedLevelIndex(), 1);
    EXPECT_EQ(Levels().CurrentLevelIndex(), 4);
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 2")
        << "the menu names the level on the board";
    PlayAndWin();
    nlohmann::json saved = Saved();
    EXPECT_EQ(saved.value("LevelStars1", 0), 3) << "one shot on a par-one level: the better result is kept";
    EXPECT_EQ(saved.value("LevelIndex", -1), 4) << "a replay's win takes the player nowhere new";

    // Next level goes back to the player's own level 5, not to level 3.
    Tap("LevelComplete/Contents/NextLevelButton");
    Run(80);
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_FALSE(Levels().Replaying());
    EXPECT_EQ(Levels().PlayedLevelIndex(), 4);
    EXPECT_EQ(Saved().value("LevelIndex", -1), 4);
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 5");

    // The map shows the better stars; replaying level 4 and winning it keeps its three.
    Tap("MainMenu/Contents/LevelMapButton");
    ASSERT_EQ(State(), GameState::LevelMap);
    EXPECT_EQ(StarsShown(2), 3);
    EXPECT_EQ(TextOf("LevelMap/Contents/Goal"), "Next goal: level 5, or replay for 1 star more");
    Tap("LevelMap/Contents/Stop4");
    ASSERT_EQ(Levels().PlayedLevelIndex(), 3);
    PlayAndWin();
    saved = Saved();
    EXPECT_EQ(saved.value("LevelStars3", 0), 3);
    EXPECT_EQ(saved.value("LevelIndex", -1), 4);

    // Closing the map without a choice leaves everything as it was.
    Tap("LevelComplete/Contents/NextLevelButton");
    Run(80);
    Tap("MainMenu/Contents/LevelMapButton");
    Tap("LevelMap/Contents/CloseButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(Levels().PlayedLevelIndex(), 4);
}

TEST_F(LevelMapJourney, ThePathOpensOnTheStretchThatHoldsThePlayersLevel) {
    Start({{"LevelIndex", 13}});
    Tap("MainMenu/Contents/LevelMapButton");
    ASSERT_EQ(State(), GameState::LevelMap);
    // Three locked stops above level 14 on a path of ten: levels 8 to 17.
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "8");
    EXPECT_TRUE(Shows("LevelMap/Contents/Stop7/Here"));
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop7/Number"), "14");
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop10/Number"), "17");
    Tap("LevelMap/Contents/Stop1");
    EXPECT_EQ(Levels().PlayedLevelIndex(), 7) << "level 8, reached long ago, plays again";
    EXPECT_EQ(Levels().CurrentLevelIndex(), 13);
}

TEST_F(LevelMapJourney, ALongPathScrollsWithTheFingerAndOpensOnThePlayersLevelAgain) {
    Start({{"LevelIndex", 13}, {"LevelStars2", 2}});
    Tap("MainMenu/Contents/LevelMapButton");
    ASSERT_EQ(State(), GameState::LevelMap);
    ASSERT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "8");
    const float spacing = StopHeight(2) - StopHeight(1);
    ASSERT_GT(spacing, 0);
    const float firstStop = StopHeight(1);

    // A finger up by three stops, pressed on a stop: the levels below come into view, and the
    // press plays nothing.
    Drag("LevelMap/Contents/Stop5", {0, 3 * spacing});
    EXPECT_EQ(State(), GameState::LevelMap) << "a drag is no tap";
    EXPECT_FALSE(Levels().Replaying());
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "5");
    EXPECT_TRUE(Shows("LevelMap/Contents/Stop10/Here")) << "level 14 at the top";
    EXPECT_EQ(StopHeight(1), firstStop) << "settled on a whole stop";
    {
        const LessMotion less;
        Drag("LevelMap/Contents/Stop5", {0, 0.6f * spacing}, 10);
        EXPECT_EQ(StopHeight(1), firstStop) << "with less motion, on a whole stop as the finger lifts";
        EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "4");
    }

    // Past the path's end it stops at level 1, which shows its own stars.
    Drag("LevelMap/Contents/Stop9", {0, 20 * spacing});
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "1");
    EXPECT_EQ(StarsShown(3), 2);
    EXPECT_EQ(StopHeight(1), firstStop);
    // Nor past the locked stops above the player's level.
    Drag("LevelMap/Contents/Stop2", {0, -40 * spacing});
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop10/Number"), "17");

    // A small wobble is still a tap.
    Drag("LevelMap/Contents/Stop2", {0, -4 * spacing});
    ASSERT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "8");
    Drag("LevelMap/Contents/Stop2", {0, 0.1f * spacing});
    EXPECT_EQ(State(), GameState::MainMenu) << "level 9 plays again";
    EXPECT_EQ(Levels().PlayedLevelIndex(), 8);

    // Scrolled away and closed, the map opens on the player's level again.
    Tap("MainMenu/Contents/LevelMapButton");
    Drag("LevelMap/Contents/Stop9", {0, 5 * spacing});
    ASSERT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "3");
    Tap("LevelMap/Contents/CloseButton");
    Tap("MainMenu/Contents/LevelMapButton");
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "8");
    EXPECT_TRUE(Shows("LevelMap/Contents/Stop7/Here"));
}

// Far along the path, every stop still names its own level and the player's is marked.
TEST_F(LevelMapJourney, AtTheVeryLastLevelThePathStillOpensOnThePlayersLevel) {
    Start({{"LevelIndex", 2147483646}});
    Tap("MainMenu/Contents/LevelMapButton");
    ASSERT_EQ(State(), GameState::LevelMap);
    EXPECT_TRUE(Shows("LevelMap/Contents/Stop7/Here"));
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop7/Number"), "2147483647");
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "2147483641");
    Drag("LevelMap/Contents/Stop5", {0, StopHeight(2) - StopHeight(1)});
    EXPECT_EQ(TextOf("LevelMap/Contents/Stop1/Number"), "2147483640");
    EXPECT_TRUE(Shows("LevelMap/Contents/Stop8/Here"));
}

}  // namespace
