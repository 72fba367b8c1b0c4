// A first win earns its stars in front of the player: the level-complete screen fades in, the
// stars fill one by one (each with a swell and a note a step higher), the record is saved, and
// the next menu shows the total. Played with scripted taps, in-process and in a real window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "feedback/level_stars.h"
#include "flow/game_state_manager_base.h"
#include "platform/audio/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sdl/window.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/game_journey.h"
#include "support/recording_audio.h"
#include "support/window_files.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// One shot from the target: the player's 2 onto the board's 2 makes the 4 that wins.
constexpr const char* kOneShotLevel = R"({"name": "Level 1", "components": [{"type": "Level",
  "manualValues": true, "playerValues": [0, 0, 0],
  "info": {"target": 1, "table": [{"column": [0, 3]}, {"column": [5]}]}}]})";
// The menu's tap once it has faded in, then the shot, low on the screen and clear of the UI.
constexpr const char* kTaps = R"([
  {"frame": 122, "type": "down", "x": 270, "y": 480}, {"frame": 124, "type": "up"},
  {"frame": 155, "type": "down", "x": 270, "y": 154}, {"frame": 157, "type": "up"}])";
constexpr int kWidth = 540, kHeight = 960;
const engine::ColorRGBA kGold{1, 200 / 255.0f, 87 / 255.0f, 1};  // the filled star, #ffc857

class StarsJourney : public test_support::GameJourney {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
        // Two of them, so that "next level" has one to load.
        for (const char* name : {"Level 1.json", "Level 2.json"}) WriteResource(name, kOneShotLevel);
        std::ofstream(dir_ / "taps.json") << kTaps;
    }

    // The in-process run: the scripted taps on a screen of the window's size.
    AppOptions ProbeOptions() const {
        AppOptions options = UseOwnResources(Options());
        options.dataDir = (dir_ / "probe").string();
        options.inputFile = (dir_ / "taps.json").string();
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        return options;
    }

    static std::string Star(int i) { return "LevelComplete/Contents/Stars/Row/Star" + std::to_string(i + 1); }
};

// How many pixels of a small box round `centre` (origin bottom-left) are near `color`.
int CountNear(const std::string& path, Vec2 centre, const engine::ColorRGBA& color) {
    const test_support::Png png = test_support::Png::Load(path);
    const int width = png.width, height = png.height;
    const unsigned char* rgb = png.empty() ? nullptr : png.rgb.data();
    if (!rgb) return -1;
    int count = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const int x = static_cast<int>(centre.x) + dx, y = height - 1 - (static_cast<int>(centre.y) + dy);
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const unsigned char* p = &rgb[(y * width + x) * 3];
            auto near = [](int v, float c) { return std::abs(v - static_cast<int>(c * 255 + 0.5f)) <= 10; };
            count += near(p[0], color.r) && near(p[1], color.g) && near(p[2], color.b);
        }
    return count;
}

TEST_F(StarsJourney, AFirstWinFillsThreeStarsOneByOneOnceTheScreenIsInSavesThemAndTheMenuCountsThem) {
    Start(ProbeOptions());
    Game& game = this->game();
    test_support::RecordingAudio audio;
    engine::Audio::SetMuted(false);
    auto* stars = game.scene().FindFirst<LevelStars>();
    ASSERT_NE(stars, nullptr);
    auto* screen = Find("LevelComplete").GetComponent<engine::CanvasGroup>();

    // Frame by frame: when the screen is in, and when each star fills.
    int frame = 0, won = -1, screenIn = -1;
    std::vector<int> filledAt;
    float firstStarSwell = 1;
    for (; frame < 600 && filledAt.size() < 3; ++frame) {
        game.Step();
        if (won < 0 && GameStateManagerBase::Instance()->GameState() == GameState::LevelComplete) won = frame;
        if (screenIn < 0 && won >= 0 && screen->alpha >= 1) screenIn = frame;
        while (static_cast<int>(filledAt.size()) < stars->shown()) filledAt.push_back(frame);
        if (!filledAt.empty())
            firstStarSwell = std::max(firstStarSwell, Find(Star(0)).transform().localScale().x);
    }
    ASSERT_GE(won, 0) << "the shot did not win the level";
    ASSERT_EQ(filledAt.size(), 3u) << "one shot on a one-shot level is three stars";
    EXPECT_GE(filledAt[0], screenIn) << "no star fills before the player can see it";
    EXPECT_LT(filledAt[0], screenIn + 30);
    EXPECT_GE(filledAt[1] - filledAt[0], 10) << "one by one, not all at once";
    EXPECT_GE(filledAt[2] - filledAt[1], 10);
    EXPECT_GT(firstStarSwell, 1.1f) << "each star swells as it fills";
    EXPECT_EQ(Find("LevelComplete/Contents/Stars/Caption").GetComponent<engine::Text>()->text,
              "1 shot, a perfect run!");

    std::vector<float> starPitches;
    for (const test_support::RecordingAudio::Played& played : audio.played)
        if (played.sound == "star") starPitches.push_back(played.pitch);
    ASSERT_EQ(starPitches.size(), 3u);
    EXPECT_LT(starPitches[0], starPitches[1]);
    EXPECT_LT(starPitches[1], starPitches[2]);

    // Where the stars are drawn, for the window run below.
    std::array<Vec2, 3> centres;
    for (int i = 0; i < 3; ++i)
        centres[static_cast<std::size_t>(i)] =
            Find(Star(i)).GetComponent<engine::RectTransform>()->screenRect().center();

    EXPECT_EQ(engine::Prefs::GetInt("LevelStars0"), 3);
    ASSERT_TRUE(engine::Prefs::Flush());
    std::ifstream saved(dir_ / "probe" / "prefs.json");
    EXPECT_EQ(nlohmann::json::parse(saved, nullptr, false).value("LevelStars0", 0), 3) << "on disk";

    // On to the next level: its menu counts the stars earned so far.
    engine::ScriptedInput next;
    engine::Input::SetSource(&next);
    next.Tap(engine::Time::frameCount() + 2, Find("LevelComplete/Contents/NextLevelButton")
                                                 .GetComponent<engine::RectTransform>()
                                                 ->screenRect()
                                                 .center());
    for (int i = 0; i < 150; ++i) game.Step();
    engine::Input::SetSource(nullptr);
    ASSERT_EQ(GameStateManagerBase::Instance()->GameState(), GameState::MainMenu);
    EXPECT_EQ(Find("MainMenu/Contents/Stars/StarTotal/Amount").GetComponent<engine::Text>()->text, "3");

    // The same taps in a real window: one gold star just after the first fills, three at the end.
    const std::string oneStar = (dir_ / "one.png").string(), allStars = (dir_ / "all.png").string();
    const std::string arguments = "--window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                  " --resources " + (dir_ / "resources").string() + " --data-dir " +
                                  (dir_ / "window").string() + " --input " + (dir_ / "taps.json").string() +
                                  " --seed 1 --frames " + std::to_string(filledAt[2] + 40) +
                                  " --screenshot " + std::to_string(filledAt[0] + 4) + ":" + oneStar +
                                  " --screenshot " + std::to_string(filledAt[2] + 30) + ":" + allStars;
    ASSERT_EQ(test_support::RunMergeshotQuietly(arguments), 0) << arguments;
    for (int i = 0; i < 3; ++i) {
        const Vec2 at = centres[static_cast<std::size_t>(i)];
        if (i == 0)
            EXPECT_GT(CountNear(oneStar, at, kGold), 100) << "the first star shows gold";
        else
            EXPECT_EQ(CountNear(oneStar, at, kGold), 0) << "star " << i + 1 << " is still empty";
        EXPECT_GT(CountNear(allStars, at, kGold), 100) << "star " << i + 1 << " at the end";
    }
}

}  // namespace
