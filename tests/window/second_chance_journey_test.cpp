// A level lost on its shot limit, played on with scripted taps: the fail screen offers three
// more shots for coins beside Retry, refuses in words when the coins are short, and plays on
// once per attempt when they are not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "flow/game_state_manager_base.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "support/game_journey.h"

namespace {

// The shots level 4 allows, from its file.
int LevelFourLimit() {
    std::ifstream in(std::string(MERGESHOT_ASSETS_DIR) + "/resources/Level 4.json");
    return nlohmann::json::parse(in)["components"][0]["shotLimit"].get<int>();
}
// The menu's tap, then every shot level 4 allows: taps in the middle of the screen shoot over the
// board and miss.
std::string AllMisses() {
    nlohmann::json taps =
        nlohmann::json::array({{{"frame", 30}, {"type", "down"}}, {{"frame", 31}, {"type", "up"}}});
    for (int shot = 0; shot < LevelFourLimit(); ++shot) {
        const int frame = shot == 0 ? 34 : 64 + 30 * (shot - 1);
        taps.push_back({{"frame", frame}, {"type", "down"}});
        taps.push_back({{"frame", frame + 1}, {"type", "up"}});
    }
    return taps.dump();
}
constexpr const char* kOffer = "LevelFailed/Contents/SecondChance/Button";
constexpr const char* kRefusal = "LevelFailed/Contents/SecondChance/Refusal";

class SecondChanceJourney : public test_support::GameJourney {
protected:
    // Level 4 with `coins` saved, played to its fail screen.
    void FailWith(int coins) {
        std::ofstream(dir_ / "misses.json") << AllMisses();
        AppOptions options;
        options.inputFile = (dir_ / "misses.json").string();
        Boot({{"LevelIndex", 3}, {"CollectablesCount", coins}}, options);
        Run(300);
        ASSERT_EQ(State(), GameState::LevelFailed);
        ASSERT_EQ(Find("LevelFailed").GetComponent<engine::CanvasGroup>()->alpha, 1)
            << "the fail screen is in";
        TakeOverTheTaps();
    }
    void Tap(const std::string& path, int framesAfter = 90) { GameJourney::Tap(path, framesAfter); }
    // Shots that do not win: a tap in the middle of the screen early in the player's hop; the next
    // waits for the ball to come back. Then time for the fail screen.
    void Miss(int shots) {
        auto* player = game_->scene().FindFirst<FSM::PlayerController>();
        ASSERT_NE(player, nullptr);
        for (int k = 0; k < shots; ++k) {
            for (int wait = 0; wait < 300 && !Idle(*player); ++wait) Run(1);
            taps_.Tap(engine::Time::frameCount() + 3, engine::Input::screenSize() * 0.5f);
            Run(6);
        }
        Run(200);
    }
    static bool Idle(const FSM::PlayerController& player) {
        return player.gameObject().activeSelf() && player.currentState == player.idleState;
    }
    int SavedCoins() { return Saved().value("CollectablesCount", -1); }
};

TEST_F(SecondChanceJourney, ShortOfCoinsTheOfferIsRefusedInWordsAndNothingIsSpent) {
    FailWith(5);
    ASSERT_TRUE(Shows(kOffer)) << "offered beside Retry";
    EXPECT_EQ(TextOf(std::string(kOffer) + "/Label"), "+3 shots");
    EXPECT_EQ(TextOf(std::string(kOffer) + "/Price"), "30 coins");
    EXPECT_FALSE(Shows(kRefusal));

    Tap(kOffer, 30);
    EXPECT_EQ(State(), GameState::LevelFailed);
    ASSERT_TRUE(Shows(kRefusal));
    EXPECT_EQ(TextOf(kRefusal), "Not enough coins: 30 needed, you have 5");
    EXPECT_EQ(SavedCoins(), 5);
    Run(180);
    EXPECT_FALSE(Shows(kRefusal)) << "the word goes after a moment";

    Tap("LevelFailed/Contents/RetryButton");
    EXPECT_EQ(State(), GameState::MainMenu) << "Retry still stands beside it";
}

TEST_F(SecondChanceJourney, ThreeMoreShotsForCoinsOncePerAttemptAndARetryOffersThemAgain) {
    FailWith(100);
    Tap(kOffer, 30);
    ASSERT_EQ(State(), GameState::Gameplay) << "the level plays on";
    EXPECT_TRUE(Shows("InGame/Contents/TopBar/ShotsText"));
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/ShotsText"), "Shots 3") << "the tap that bought them shot none";
    EXPECT_EQ(SavedCoins(), 70);

    Miss(3);
    ASSERT_EQ(State(), GameState::LevelFailed) << "the three shots were played";
    EXPECT_FALSE(Shows(kOffer)) << "once per attempt";

    Tap("LevelFailed/Contents/RetryButton");
    ASSERT_EQ(State(), GameState::MainMenu);
    Tap("MainMenu/Contents/MainMenuTap", 0);
    Miss(LevelFourLimit());
    ASSERT_EQ(State(), GameState::LevelFailed);
    EXPECT_TRUE(Shows(kOffer)) << "a retry is a new attempt";
}

// A quick finger (or a long frame) puts the press and the release of a tap in one frame: the
// tap that buys the shots, and the menu's tap after a retry, start play and shoot nothing.
TEST_F(SecondChanceJourney, ATapWithinOneFrameBuysTheShotsWithoutShootingOne) {
    FailWith(100);
    const auto quickTap = [this](const std::string& path) {
        const std::uint64_t at = engine::Time::frameCount() + 2;
        taps_.Down(at, RectOf(path).center());
        taps_.Up(at, RectOf(path).center());
        Run(30);
    };
    quickTap(kOffer);
    ASSERT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/ShotsText"), "Shots 3");

    Miss(3);
    Tap("LevelFailed/Contents/RetryButton");
    ASSERT_EQ(State(), GameState::MainMenu);
    quickTap("MainMenu/Contents/MainMenuTap");
    ASSERT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/ShotsText"), "Shots " + std::to_string(LevelFourLimit()));
}

}  // namespace
