// Coins across runs of the executable, and the scene option that runs the widget gallery.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/run_mergeshot.h"
#include "support/temp_dir.h"

namespace {

using Outcome = test_support::Run;
constexpr auto Mergeshot = test_support::RunMergeshot;

class RewardsRun : public ::testing::Test {
protected:
    nlohmann::json State(const std::string& arguments) {
        const std::string state = (dir_ / "state.json").string();
        const Outcome r = Mergeshot("--headless --data-dir " + (dir_ / "data").string() + " --state-out " +
                                    state + " " + arguments);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(state);
        // With exceptions turned off, a missing or broken dump gives a discarded value, for which
        // contains() is false.
        return nlohmann::json::parse(in, nullptr, false);
    }

    test_support::TempDir dir_{"rewards"};
};

TEST_F(RewardsRun, MergesEarnCoinsThatAreSavedAndKeptAcrossRestarts) {
    const nlohmann::json played = State("--autoplay --levels 3 --seed 1");
    ASSERT_TRUE(played.contains("coins")) << played.dump();
    const int total = played["coins"]["total"];
    EXPECT_GT(total, 0);
    EXPECT_GT(played["coins"]["level"].get<int>(), 0) << "the last level's merges paid";
    // The saved count must equal the reported total, so coins held in memory alone would fail
    // here.
    EXPECT_EQ(played["prefs"]["CollectablesCount"], total) << "saved as it was earned";

    // A new run on the same data starts with the coins of the last one.
    const nlohmann::json restarted = State("--frames 5");
    // Nobody plays in these five frames, so the total can come from the saved data alone, while
    // the level's own count starts again at 0.
    EXPECT_EQ(restarted["coins"]["total"], total);
    EXPECT_EQ(restarted["coins"]["level"], 0);
}

// A player who quits on the level-complete screen keeps the level's coins and comes back to the
// next level: the same coins cannot be earned twice.
TEST_F(RewardsRun, QuittingOnTheLevelCompleteScreenKeepsTheCoinsWithTheStepPastTheLevel) {
    const nlohmann::json won = State("--autoplay --levels 1 --seed 1");
    ASSERT_EQ(won["gameState"], "LevelComplete");
    const int total = won["coins"]["total"];
    EXPECT_GT(total, 0);

    const nlohmann::json back = State("--frames 5");
    EXPECT_EQ(back["coins"]["total"], total);
    EXPECT_EQ(back["levelIndex"], 1);
    EXPECT_EQ(back["level"]["name"], "Level 2");
}

TEST_F(RewardsRun, TheSceneOptionRunsTheGalleryAndNamesAMissingFile) {
    const nlohmann::json gallery = State("--scene scenes/widgets.json --frames 10");
    EXPECT_FALSE(gallery.contains("coins")) << "the gallery has no game in it";
    EXPECT_EQ(gallery["frame"], 10);

    // Calls Mergeshot directly, because State would report the expected non-zero exit as a
    // failure.
    const Outcome missing =
        Mergeshot("--headless --scene scenes/nowhere.json --data-dir " + (dir_ / "data").string());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("scenes/nowhere.json"), std::string::npos) << missing.output;
}

}  // namespace
