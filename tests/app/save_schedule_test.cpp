// When the saved progress reaches the disk while the bot plays: a few writes per level, not one
// per coin, and at every frame a file that a kill would leave behind keeps the level's coins and
// the step past it together.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "autoplay/autoplay.h"
#include "platform/prefs.h"
#include "support/game_under_test.h"

namespace {

int writes = 0;
void CountWrite() {
    ++writes;
}

struct Saved {
    int levelIndex = 0;
    int coins = 0;
};

Saved ReadSaved(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    const nlohmann::json saved = nlohmann::json::parse(in);
    return {saved.value("LevelIndex", 0), saved.value("CollectablesCount", 0)};
}

TEST(SaveSchedule, EachLevelCostsAFewWritesAndAKillLosesAtMostTheCoinsOfTheLevelInPlay) {
    test_support::GameUnderTest run("saves");
    AppOptions options = run.Options();
    options.autoplay = true;
    options.mute = true;
    options.seed = 5;
    const std::filesystem::path file = run.folder() / "data" / "prefs.json";
    constexpr int kLevels = 4;

    writes = 0;
    engine::Prefs::SetAfterWrite(&CountWrite);
    {
        run.Start(options);
        Game& game = run.game();
        std::vector<int> writesAtWin;
        int earnedAll = 0;
        for (int frame = 0; frame < 2000 * kLevels; ++frame) {
            game.Step();
            const nlohmann::ordered_json state = game.State();
            const int index = state["levelIndex"], total = state["coins"]["total"],
                      onLevel = state["coins"]["level"];
            const Saved saved = ReadSaved(file);
            SCOPED_TRACE("frame " + std::to_string(frame) + " in " + state["gameState"].get<std::string>());
            if (state["gameState"] == "LevelComplete") {
                // Won: the coins and the step are on disk, so a player who quits here comes back
                // to the next level with them, and cannot earn them twice.
                ASSERT_EQ(saved.levelIndex, index + 1);
                ASSERT_EQ(saved.coins, total);
            } else {
                // In play (or in the menu before it): a kill replays this level from the coins it
                // started with.
                ASSERT_EQ(saved.levelIndex, index);
                ASSERT_EQ(saved.coins, total - onLevel);
            }
            earnedAll = total;
            const std::size_t won = game.bot()->completed().size();
            if (won > writesAtWin.size()) writesAtWin.push_back(writes);
            if (won >= kLevels) break;
        }
        ASSERT_EQ(writesAtWin.size(), static_cast<std::size_t>(kLevels)) << "the bot won every level";
        EXPECT_GT(earnedAll, 0) << "the merges paid coins, so there was something to save";
        // The first start stores the first level's index, at most a few writes before the first win.
        EXPECT_LE(writesAtWin[0], 4);
        for (std::size_t level = 1; level < writesAtWin.size(); ++level) {
            EXPECT_GE(writesAtWin[level] - writesAtWin[level - 1], 1) << "level " << level + 1;
            EXPECT_LE(writesAtWin[level] - writesAtWin[level - 1], 4) << "level " << level + 1;
        }
        run.Shutdown();
    }
    engine::Prefs::SetAfterWrite(nullptr);
}

}  // namespace
