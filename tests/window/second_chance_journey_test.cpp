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

namespace {

namespace fs = std::filesystem;

// Level 4 allows four shots; taps in the middle of the screen shoot over the board and miss.
constexpr const char* kFourMisses = R"([
  {"frame": 30, "type": "down"}, {"frame": 31, "type": "up"},
  {"frame": 34, "type": "down"}, {"frame": 35, "type": "up"},
  {"frame": 64, "type": "down"}, {"frame": 65, "type": "up"},
  {"frame": 94, "type": "down"}, {"frame": 95, "type": "up"},
  {"frame": 124, "type": "down"}, {"frame": 125, "type": "up"}])";
constexpr const char* kOffer = "LevelFailed/Contents/SecondChance/Button";
constexpr const char* kRefusal = "LevelFailed/Contents/SecondChance/Refusal";

class SecondChanceJourney : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mergeshot-second-chance-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "misses.json") << kFourMisses;
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        game_.reset();
        fs::remove_all(dir_);
    }

    // Level 4 with `coins` saved, played to its fail screen.
    void FailWith(int coins) {
        std::ofstream(dir_ / "data" / "prefs.json")
            << nlohmann::json{{"LevelIndex", 3}, {"CollectablesCount", coins}}.dump();
        AppOptions options;
        options.headless = true;
        options.dataDir = (dir_ / "data").string();
        options.inputFile = (dir_ / "misses.json").string();
        options.seed = 1;
        game_ = std::make_unique<Game>(options);
        Run(300);
        ASSERT_EQ(State(), GameState::LevelFailed);
        ASSERT_EQ(Find("LevelFailed").GetComponent<engine::CanvasGroup>()->alpha, 1)
            << "the fail screen is in";
        engine::Input::SetSource(&taps_);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) game_->Step();
    }
    GameState State() const { return GameStateManagerBase::Instance()->GameState(); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* ui = game_->scene().FindObject("UI");
        engine::Transform* found = ui ? ui->transform().Find(path) : nullptr;
        if (!found) throw std::runtime_error("no UI/" + path);
        return found->gameObject();
    }
    bool Shows(const std::string& path) { return Find(path).activeInHierarchy(); }
    const std::string& TextOf(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    // A tap where the element is drawn, then time for the screens to change.
    void Tap(const std::string& path, int framesAfter = 90) {
        taps_.Tap(engine::Time::frameCount() + 2,
                  Find(path).GetComponent<engine::RectTransform>()->screenRect().center());
        Run(framesAfter);
    }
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
    // A tap where the element is drawn, and nothing more: play begins on it.
    void TapToPlay(const std::string& path) {
        taps_.Tap(engine::Time::frameCount() + 2,
                  Find(path).GetComponent<engine::RectTransform>()->screenRect().center());
    }
    int SavedCoins() {
        EXPECT_TRUE(engine::Prefs::Flush());
        std::ifstream in(dir_ / "data" / "prefs.json");
        return nlohmann::json::parse(in, nullptr, false).value("CollectablesCount", -1);
    }

    fs::path dir_;
    engine::ScriptedInput taps_;
    std::unique_ptr<Game> game_;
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
    TapToPlay(kOffer);
    Run(30);
    ASSERT_EQ(State(), GameState::Gameplay) << "the level plays on";
    EXPECT_TRUE(Shows("InGame/Contents/TopBar/ShotsText"));
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/ShotsText"), "Shots 3") << "the tap that bought them shot none";
    EXPECT_EQ(SavedCoins(), 70);

    Miss(3);
    ASSERT_EQ(State(), GameState::LevelFailed) << "the three shots were played";
    EXPECT_FALSE(Shows(kOffer)) << "once per attempt";

    Tap("LevelFailed/Contents/RetryButton");
    ASSERT_EQ(State(), GameState::MainMenu);
    TapToPlay("MainMenu/Contents/MainMenuTap");
    Miss(4);
    ASSERT_EQ(State(), GameState::LevelFailed);
    EXPECT_TRUE(Shows(kOffer)) << "a retry is a new attempt";
}

}  // namespace
