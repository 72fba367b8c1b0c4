// Headless play as tools drive it: the bot, scripted taps, and runs that repeat exactly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_mergeshot.h"
#include "support/temp_dir.h"

namespace {

struct PlayResult {
    int exitCode;
    std::string output;
    nlohmann::json state;
};

class HeadlessPlayTest : public ::testing::Test {
protected:
    // Runs mergeshot headless on a fresh data folder and reads its state dump.
    // `prefs`, when given, is the saved progress the run starts from.
    PlayResult Play(const std::string& arguments, const std::string& prefs = "") {
        std::filesystem::path data = dir_ / ("data" + std::to_string(runs_++));
        std::filesystem::create_directories(data);
        if (!prefs.empty()) std::ofstream(data / "prefs.json") << prefs;
        lastData_ = data;
        std::string stateFile = (data / "state.json").string();
        auto [exitCode, output] = test_support::RunMergeshot("--headless --data-dir " + data.string() +
                                                             " --state-out " + stateFile + " " + arguments);
        PlayResult run{exitCode, std::move(output), {}};
        if (std::ifstream in(stateFile); in) run.state = nlohmann::json::parse(in);
        return run;
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    test_support::TempDir dir_{"play"};
    std::filesystem::path lastData_;  // the data folder of the last Play
    int runs_ = 0;
};

}  // namespace

TEST_F(HeadlessPlayTest, TheBotWinsEveryShippedLevelInASensibleNumberOfShots) {
    // A person with perfect timing should never need more than this on any level.
    constexpr int kSensibleShots = 80;
    PlayResult run = Play("--autoplay --levels 20 --seed 7");
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    ASSERT_EQ(run.state["levelsCompleted"], 20);
    ASSERT_EQ(run.state["levels"].size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        const nlohmann::json& level = run.state["levels"][i];
        EXPECT_EQ(level["name"], "Level " + std::to_string(i + 1));
        EXPECT_GE(level["shots"].get<int>(), 1) << level;
        EXPECT_LE(level["shots"].get<int>(), kSensibleShots) << level;
    }
    // The run stops on the twentieth level's completion, before the bot moves on.
    EXPECT_EQ(run.state["gameState"], "LevelComplete");
    EXPECT_EQ(run.state["level"]["name"], "Level 20");
}

// The limits leave a player with the bot's perfect timing room on every level, whatever the draws.
TEST_F(HeadlessPlayTest, TheBotWinsEveryShippedLevelWithinItsShotLimitOnEverySeedTried) {
    for (int seed = 1; seed <= 10; ++seed) {
        PlayResult run = Play("--autoplay --levels 20 --seed " + std::to_string(seed));
        EXPECT_EQ(run.state["levelsCompleted"], 20)
            << "seed " << seed << " ended in " << run.state["gameState"] << " on " << run.state["level"];
    }
}

// Four shots over the board on the fourth level, which allows four: the level is failed, and
// the retry button brings it back with its shots.
// The shot limit a shipped level's file gives it.
int ShippedShotLimit(const std::string& name) {
    std::ifstream in(std::string(MERGESHOT_ASSETS_DIR) + "/resources/" + name + ".json");
    return nlohmann::json::parse(in)["components"][0]["shotLimit"].get<int>();
}

TEST_F(HeadlessPlayTest, RunningOutOfShotsFailsTheLevelAndRetryStartsItAgain) {
    // The menu's tap, then every shot the fourth level allows, in the middle of the screen over
    // the board, so each one misses.
    const int limit = ShippedShotLimit("Level 4");
    ASSERT_GT(limit, 0);
    nlohmann::json taps =
        nlohmann::json::array({{{"frame", 30}, {"type", "down"}}, {{"frame", 31}, {"type", "up"}}});
    int last = 0;
    for (int shot = 0; shot < limit; ++shot) {
        last = shot == 0 ? 34 : 64 + 30 * (shot - 1);
        taps.push_back({{"frame", last}, {"type", "down"}});
        taps.push_back({{"frame", last + 1}, {"type", "up"}});
    }
    // The fail screen's retry.
    taps.push_back({{"frame", last + 126}, {"type", "down"}, {"x", 540}, {"y", 326}});
    taps.push_back({{"frame", last + 127}, {"type", "up"}});
    const std::string input = Write("misses.json", taps.dump());
    const std::string fourthLevel = R"({"LevelIndex": 3})";
    auto until = [&](int frame) {
        return "--seed 1 --frames " + std::to_string(frame) + " --input " + input;
    };
    PlayResult lastShot = Play(until(last + 16), fourthLevel);
    ASSERT_EQ(lastShot.exitCode, 0) << lastShot.output;
    ASSERT_EQ(lastShot.state["level"]["name"], "Level 4");
    EXPECT_EQ(lastShot.state["level"]["shotLimit"], limit);
    EXPECT_EQ(lastShot.state["level"]["shotsLeft"], 0);
    EXPECT_EQ(lastShot.state["gameState"], "Gameplay") << "the last shot is still in the air";

    PlayResult failed = Play(until(last + 76), fourthLevel);
    EXPECT_EQ(failed.state["gameState"], "LevelFailed");
    EXPECT_EQ(failed.state["player"]["active"], false);

    PlayResult retried = Play(until(last + 136), fourthLevel);
    EXPECT_EQ(retried.state["gameState"], "MainMenu");
    EXPECT_EQ(retried.state["level"]["name"], "Level 4");
    EXPECT_EQ(retried.state["level"]["shotsLeft"], limit);
    EXPECT_EQ(retried.state["prefs"]["LevelIndex"], 3);
}

// The bot with this seed runs out of shots on the second loop's level 36: it taps retry as a
// person would and wins the level on its next try, instead of waiting on the screen for good.
TEST_F(HeadlessPlayTest, TheBotRetriesALevelItLost) {
    PlayResult run = Play("--autoplay --levels 1 --seed 7", R"({"LevelIndex": 35})");
    ASSERT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 2000 ? run.output.size() - 2000 : 0);
    EXPECT_NE(run.output.find("Retry level button clicked"), std::string::npos);
    EXPECT_EQ(run.state["levelsCompleted"], 1);
    EXPECT_EQ(run.state["gameState"], "LevelComplete");
    EXPECT_EQ(run.state["level"]["name"], "Level 36");
}

TEST_F(HeadlessPlayTest, TheSameSeedPlaysTheSameGame) {
    PlayResult first = Play("--autoplay --levels 5 --seed 11");
    PlayResult second = Play("--autoplay --levels 5 --seed 11");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.state["levelsCompleted"], 5);
    EXPECT_EQ(first.state["player"]["active"], false) << "the winning merge hides the player's ball";
}

// A bot with a tap spread plays like a person: its fingers stray, so over a few seeds it needs
// more shots than the perfect bot, and a seed gives the same fingers every time.
TEST_F(HeadlessPlayTest, ATapSpreadMissesLikeAPersonAndRepeatsPerSeed) {
    auto shots = [](const PlayResult& run) {
        int total = 0;
        for (const nlohmann::json& level : run.state["levels"]) total += level["shots"].get<int>();
        return total;
    };
    int perfect = 0, person = 0;
    for (int seed = 1; seed <= 3; ++seed) {
        const std::string levels = "--autoplay --levels 7 --frames 40000 --seed " + std::to_string(seed);
        perfect += shots(Play(levels));
        PlayResult run = Play(levels + " --tap-spread 0.06");
        EXPECT_EQ(run.state["levelsCompleted"], 7) << "seed " << seed << "\n" << run.state["level"];
        person += shots(run);
        if (seed == 1) {
            EXPECT_EQ(Play(levels + " --tap-spread 0.06").state, run.state);
        }
    }
    EXPECT_GT(person, perfect);
    EXPECT_NE(Play("--autoplay --tap-spread 0.06 --levels 7 --seed 1").state["levels"],
              Play("--autoplay --tap-spread 0.06 --levels 7 --seed 2").state["levels"]);
}

// After the twentieth level the game goes on with made levels, counting on: each number its own
// board, the same one on every run.
TEST_F(HeadlessPlayTest, PastTheListEveryLevelIsMadeFreshAndTheSameOnEveryRun) {
    std::map<std::string, nlohmann::json> boards;
    for (int number : {21, 100, 10000}) {
        const std::string prefs = R"({"LevelIndex": )" + std::to_string(number - 1) + "}";
        PlayResult first = Play("--autoplay --levels 1 --frames 3000 --seed 5", prefs);
        PlayResult again = Play("--autoplay --levels 1 --frames 3000 --seed 5", prefs);
        const std::string name = "Level " + std::to_string(number);
        ASSERT_EQ(first.state["levels"].size(), 1u) << name << "\n" << first.state["level"];
        EXPECT_EQ(first.state["levels"][0]["name"], name);
        EXPECT_LE(first.state["levels"][0]["shots"].get<int>(), first.state["level"]["shotLimit"].get<int>());
        EXPECT_EQ(first.state, again.state) << name;
        // A won level is kept with the step past it, together with its coins.
        EXPECT_EQ(first.state["prefs"]["LevelIndex"], number);
        // The board as it was dealt: the start of a run that has not yet shot.
        PlayResult dealt = Play("--frames 2 --seed 5", prefs);
        EXPECT_EQ(dealt.state["level"]["name"], name);
        boards[name] = dealt.state["board"];
    }
    EXPECT_NE(boards["Level 21"], boards["Level 100"]);
    EXPECT_NE(boards["Level 100"], boards["Level 10000"]);
    // The level after a made one is made too, one number on.
    PlayResult twoLevels = Play("--autoplay --levels 2 --frames 6000 --seed 5", R"({"LevelIndex": 20})");
    ASSERT_EQ(twoLevels.state["levels"].size(), 2u) << twoLevels.state["level"];
    EXPECT_EQ(twoLevels.state["levels"][1]["name"], "Level 22");
}

TEST_F(HeadlessPlayTest, AScriptedMenuTapStartsTheGameAndTheNextTapShoots) {
    // The menu tap lands in the middle of the screen, on the tap area; later taps shoot.
    std::string input = Write("taps.json", R"([
        {"frame": 30, "type": "down"}, {"frame": 31, "type": "up"},
        {"frame": 90, "type": "down", "x": 540, "y": 300}, {"frame": 91, "type": "up"}])");
    PlayResult beforeShot = Play("--frames 60 --input " + input);
    ASSERT_EQ(beforeShot.exitCode, 0) << beforeShot.output;
    EXPECT_EQ(beforeShot.state["gameState"], "Gameplay");
    EXPECT_EQ(beforeShot.state["player"]["state"], "idleState")
        << "the tap that started the game did not shoot";

    PlayResult afterShot = Play("--frames 92 --input " + input);
    EXPECT_NE(afterShot.state["player"]["state"], "idleState");
}

TEST_F(HeadlessPlayTest, ABadInputFileIsRefusedWithTheEntryThatIsWrong) {
    struct Case {
        std::string json;
        std::string mentions;
    };
    const Case cases[] = {
        {R"({"frame": 1})", "expected a list"},
        {R"([{"frame": 0, "type": "down"}])", "event 0: 'frame'"},
        {R"([{"frame": 2147483648, "type": "down"}])", "event 0: 'frame' must be a frame number from 1 to"},
        {R"([{"frame": 4294967296, "type": "down"}])", "event 0: 'frame' must be a frame number from 1 to"},
        {R"([{"frame": 1e15, "type": "down"}])", "event 0: 'frame' must be a frame number from 1 to"},
        {R"([{"frame": 3, "type": "down"}, {"frame": 4, "type": "press"}])", "event 1: 'type'"},
        {R"([{"frame": 3, "type": "down", "x": 5}])", "event 0: give both 'x' and 'y'"},
        {R"([{"frame": 3, "type": "down", "x": 5, "y": 1e300}])", "event 0: 'y' must be a number of pixels"},
        {R"([{"frame": 3, "type": "down", "x": 5, "y": 1e999}])", "not valid JSON"},
        {R"([{"frame": 3, "type": "down"}])" + std::string(1, '\0') + "]", "NUL byte"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
    };
    int i = 0;
    for (const Case& c : cases) {
        std::string file = Write("bad" + std::to_string(i++) + ".json", c.json);
        PlayResult run = Play("--frames 5 --input " + file);
        EXPECT_NE(run.exitCode, 0) << c.json;
        EXPECT_NE(run.output.find(file), std::string::npos) << c.json << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.json << "\n" << run.output;
    }
}

// Whatever number the saved progress holds, the game starts and plays: numbers it cannot read are
// set aside, an index below 0 starts from the first level, and the top of the int range plays its
// made level without ever saving a negative index.
TEST_F(HeadlessPlayTest, AnySavedProgressPlaysOn) {
    struct Case {
        std::string prefs;
        std::string firstLevel;
        bool setAside;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"LevelIndex": 1e999})",                    "Level 1", true},
        {R"({"LevelIndex": -5})",                       "Level 1", false},
        {R"({"LevelIndex": 3, "VibroEnabled": true})",  "Level 4", true},
        // past the list every level is made; the highest index plays on
        {R"({"LevelIndex": 2147483646})",               "Level 2147483647", false},
        {R"({"LevelIndex": 2147483647})",               "Level 2147483647", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        PlayResult run = Play("--autoplay --levels 2 --seed 3", c.prefs);
        ASSERT_EQ(run.exitCode, 0) << c.prefs << "\n" << run.output;
        EXPECT_EQ(run.state["levels"][0]["name"], c.firstLevel) << c.prefs;
        EXPECT_EQ(run.state["levelsCompleted"], 2) << c.prefs;
        nlohmann::json saved = nlohmann::json::parse(std::ifstream(lastData_ / "prefs.json"));
        EXPECT_GE(saved["LevelIndex"].get<long long>(), 0) << c.prefs;
        EXPECT_EQ(std::filesystem::exists(lastData_ / "prefs.json.corrupt"), c.setAside) << c.prefs;
    }
}
