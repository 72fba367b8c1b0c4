// Stars for a won level, the best kept per level in the preference store, and the par table.
#include "flow/star_rating.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Works on a real prefs.json in a temporary folder. The preference store is global, so each test
// opens it on its own folder before using it.
class StarStore : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the store is opened.
    void WriteFile(const std::string& text) { std::ofstream(dir / "prefs.json") << text; }
    nlohmann::json ReadFile() {
        std::ifstream in(dir / "prefs.json");
        // With exceptions turned off, a malformed file gives a discarded value that fails the
        // comparisons instead of throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }

    test_support::TempDir dir{"stars"};
};

// Two stars reach up to par plus half of par, rounded up: par 6 allows 9 shots and par 7 allows
// 11.
TEST(StarRating, ShotsAgainstParGiveOneToThreeStars) {
    struct Case {
        int shots, par, stars;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 3}, {2, 1, 2}, {3, 1, 1},       // a one-shot level: one over is two stars
        {0, 6, 3}, {6, 6, 3}, {7, 6, 2}, {9, 6, 2}, {10, 6, 1}, {40, 6, 1},
        {11, 7, 2}, {12, 7, 1},                // half of an odd par rounds up
        {5, 0, 3}, {99, -2, 3},                // no par to measure against: a win is a win
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(StarRating::StarsForShots(c.shots, c.par), c.stars)
            << c.shots << " shots against par " << c.par;
}

TEST(StarRating, ALevelPastTheEndOfTheTableTakesTheLastPar) {
    LevelPars pars;
    // A par of 0 counts as no par in StarsForShots, so a level without a table earns three stars.
    EXPECT_EQ(pars.ParFor(0), 0) << "an empty table";
    // Positions are held to the ends of the table: 250 takes the last par, 9, and -1 takes the
    // first, 1.
    pars.pars = {1, 4, 9};
    // clang-format off
    const int expected[][2] = {{0, 1}, {1, 4}, {2, 9}, {3, 9}, {250, 9}, {-1, 1}};
    // clang-format on
    for (const auto& [position, par] : expected) EXPECT_EQ(pars.ParFor(position), par) << position;
}

TEST_F(StarStore, TheBestResultOfEachLevelIsKeptAndAddedUp) {
    Prefs::Open(dir.string());
    EXPECT_EQ(StarRating::Best(4), 0);
    EXPECT_TRUE(StarRating::Record(4, 2));
    EXPECT_FALSE(StarRating::Record(4, 1)) << "a worse run keeps the record";
    EXPECT_FALSE(StarRating::Record(4, 2)) << "an equal one is no new best";
    EXPECT_EQ(StarRating::Best(4), 2);
    EXPECT_TRUE(StarRating::Record(4, 3));
    EXPECT_TRUE(StarRating::Record(0, 1));
    EXPECT_TRUE(StarRating::Record(1234, 2)) << "any index, as generated levels will have";
    // The best of each level is added, not each run: 3 for level 4, 1 for level 0 and 2 for level
    // 1234.
    EXPECT_EQ(StarRating::Total(), 6);

    // ReadFile looks at the disk, so the records must be written out first.
    ASSERT_TRUE(Prefs::Flush());
    const nlohmann::json saved = ReadFile();
    EXPECT_EQ(saved.value("LevelStars4", 0), 3);
    EXPECT_EQ(saved.value("LevelStars1234", 0), 2);
    Prefs::Open(dir.string());
    EXPECT_EQ(StarRating::Best(4), 3) << "read back from the file";
    EXPECT_EQ(StarRating::Total(), 6);
}

TEST_F(StarStore, AFileFromBeforeStarsLoadsWithEveryValueAndNoStars) {
    WriteFile(R"({"CollectablesCount": 612, "LevelIndex": 24, "VibroEnabled": 0})");
    Prefs::Open(dir.string());
    EXPECT_EQ(StarRating::Total(), 0);
    EXPECT_EQ(StarRating::Best(3), 0);
    EXPECT_TRUE(StarRating::Record(3, 2));
    ASSERT_TRUE(Prefs::Flush());
    const nlohmann::json saved = ReadFile();
    // Comparing the whole object shows that the older keys are untouched and that asking for Best
    // or Total adds no key.
    EXPECT_EQ(saved, nlohmann::json::parse(R"({"CollectablesCount": 612, "LevelIndex": 24, "LevelStars3": 2,
                                               "VibroEnabled": 0})"));
}

TEST_F(StarStore, AStoredValueNoRunCouldEarnReadsAsNotWonAndTheNextWinMendsIt) {
    WriteFile(R"({"LevelIndex": 5, "LevelStars0": 17, "LevelStars1": -3, "LevelStars2": 0, "LevelStars3": 2,
                 "LevelStarsX": 3, "LevelStars": 3})");
    Prefs::Open(dir.string());
    EXPECT_EQ(StarRating::Best(0), 0);
    EXPECT_EQ(StarRating::Best(1), 0);
    // 17, -3 and 0 lie outside 1-3, and the last two keys carry no level number, which leaves the
    // 2 of level 3.
    EXPECT_EQ(StarRating::Total(), 2) << "only the sound value counts, and only under a level's key";
    EXPECT_TRUE(StarRating::Record(0, 1)) << "one star beats a value no run could earn";
    EXPECT_EQ(StarRating::Best(0), 1);
    // The 1 just recorded replaces the 17 and joins the 2 of level 3.
    EXPECT_EQ(StarRating::Total(), 3);
    EXPECT_EQ(Prefs::GetInt("LevelIndex"), 5);
}

}  // namespace
