// The level generator: boards the loader takes, like the shipped ones, the same for a seed and a
// number, and shot limits that follow the difficulty curve.
#include <gtest/gtest.h>

#include <set>

#include "board/level.h"
#include "board/register_board_types.h"
#include "flow/daily_challenge.h"
#include "flow/level_validation.h"
#include "levelgen/difficulty_curve.h"
#include "levelgen/level_generator.h"
#include "levelgen/register_levelgen_types.h"
#include "platform/asset.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

class LevelGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterBoardTypes(engine::TypeRegistry::Instance());
        RegisterLevelgenTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    }
    static DifficultyCurve& Shipped() {
        static std::shared_ptr<DifficultyCurve> curve =
            engine::Assets::Load<DifficultyCurve>("levels/difficulty_curve.json");
        return *curve;
    }
};

}  // namespace

// Over many seeds and numbers, every made level builds into a template whose Level the loader's
// checks accept, with the shapes of the shipped boards and a target up to 2048 it can grow to.
TEST_F(LevelGeneratorTest, EveryMadeLevelPassesTheLevelChecksAndHasAShippedShape) {
    std::set<int> targets;
    for (std::uint64_t seed : {1ull, 7ull, 2026ull, 99991ull}) {
        for (int number = 21; number < 2000; number += 7) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " level " + std::to_string(number));
            const GeneratedBoard board = GenerateBoard(seed, number, number % 5 == 0);
            std::shared_ptr<engine::Template> made =
                TemplateFromJson(LevelTemplateJson(board, number, 20), "test/level");
            const Level* level = made->prototype().GetComponent<Level>();
            ASSERT_NE(level, nullptr);
            ASSERT_EQ(FindLevelProblem(*level), "");
            EXPECT_EQ(made->prototype().name(), "Level " + std::to_string(number));
            EXPECT_EQ(level->shotLimit, 20);
            EXPECT_FALSE(level->manualValues) << "the player's balls follow the board";
            ASSERT_GE(board.columns.size(), 3u);
            ASSERT_LE(board.columns.size(), 6u);
            for (const std::vector<int>& column : board.columns) {
                EXPECT_LE(column.size(), 6u);
                for (int value : column) EXPECT_LT(value, board.target) << "a ball already at the target";
            }
            targets.insert(board.target);
        }
    }
    EXPECT_EQ(*targets.rbegin(), 10) << "made levels reach 2048";
    EXPECT_GE(targets.size(), 3u);
}

TEST_F(LevelGeneratorTest, ASeedAndANumberMakeTheSameLevelAndOthersMakeOthers) {
    const DifficultyCurve& curve = Shipped();
    std::set<std::string> seen;
    for (int number : {21, 22, 100, 101, 10000, 2000000000}) {
        const nlohmann::json level = GenerateLevelJson(curve, number);
        EXPECT_EQ(level, GenerateLevelJson(curve, number)) << number;
        seen.insert(level["components"][0]["info"].dump());
    }
    EXPECT_GE(seen.size(), 5u) << "boards repeat across numbers";
    EXPECT_NE(GenerateBoard(1, 50, false).columns, GenerateBoard(2, 50, false).columns);
}

// Between the curve's points the asked rate runs straight, it holds past the ends, and a breather
// asks for at least its own rate.
TEST_F(LevelGeneratorTest, TheCurveInterpolatesHoldsAtItsEndsAndGivesBreathers) {
    DifficultyCurve curve;
    curve.firstTryWinRate = {{21, 0.8f}, {61, 0.6f}};
    curve.breatherEvery = 10;
    curve.breatherWinRate = 0.9f;
    struct Case {
        int number;
        float rate;
    };
    for (const Case& c : {Case{1, 0.8f}, Case{21, 0.8f}, Case{41, 0.7f}, Case{61, 0.6f}, Case{501, 0.6f},
                          Case{40, 0.9f}, Case{1000, 0.9f}})
        EXPECT_NEAR(curve.WinRateAt(c.number), c.rate, 1e-4) << c.number;
    curve.breatherEvery = 0;
    EXPECT_NEAR(curve.WinRateAt(40), 0.705f, 1e-4);
}

// A rated limit lets exactly the asked share of all plays win; lost plays count against it.
TEST_F(LevelGeneratorTest, ALimitFromPlaysLetsTheAskedShareWin) {
    struct Case {
        std::vector<int> wins;
        int plays;
        float rate;
        int limit;
    };
    // clang-format off
    const Case cases[] = {
        {{5, 9, 7, 6},        4, 0.5f,  6},
        {{5, 9, 7, 6},        4, 0.75f, 7},
        {{5, 9, 7, 6},        4, 1.0f,  9},
        {{5, 9, 7, 6},        8, 0.5f,  9},   // half the plays were lost: every win is needed
        {{5, 9, 7, 6},        8, 0.6f,  0},   // no limit makes 60% win
        {{},                  3, 0.5f,  0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ShotLimitFromPlays(c.wins, c.plays, c.rate), c.limit) << c.plays << " " << c.rate;
}

// The cheap limit grows with the rate asked for and with the shots expected, and always leaves a
// little room over the median.
TEST_F(LevelGeneratorTest, TheModelsLimitGrowsWithTheRateAndTheShots) {
    const ShotSpread shots{10, 13, 0};
    EXPECT_LT(ShotLimitFor(shots, 0.5f), ShotLimitFor(shots, 0.9f));
    EXPECT_EQ(ShotLimitFor(shots, 0.9f), 13);
    EXPECT_GE(ShotLimitFor(shots, 0.1f), 12) << "two over the median at least";
    EXPECT_LT(ShotLimitFor(shots, 0.8f), ShotLimitFor({20, 26, 0}, 0.8f));
    EXPECT_LT(ShotLimitFor(shots, 0.8f), ShotLimitFor({10, 13, 5}, 0.8f))
        << "an unsure model leaves more room";
    // A board with more of the target's worth on it is expected to need fewer shots.
    const DifficultyCurve& curve = Shipped();
    GeneratedBoard bare{9, {{0}, {1, 0}, {0, 1}}};
    GeneratedBoard stair{9, {{0}, {1, 0}, {8, 7, 6, 0}}};
    EXPECT_GT(EstimateShots(bare, curve).median, EstimateShots(stair, curve).median);
}

// A limit measured by play is used for the level it was measured on, and only while that level is
// still the one made: another board or another rate asked for goes back to the shot model.
TEST_F(LevelGeneratorTest, AMeasuredLimitHoldsOnlyForTheBoardItWasMeasuredOn) {
    const DifficultyCurve& curve = Shipped();
    const int number = 33;
    const GeneratedBoard board =
        GenerateBoard(static_cast<std::uint64_t>(curve.seed), number, curve.IsBreather(number));
    const int modelLimit = GenerateLevelJson(curve, number)["components"][0]["shotLimit"];
    RatedShotLimits rated;
    rated.levels = {{number - 1, "x", curve.WinRateAt(number - 1), 3},
                    {number, BoardFingerprint(board), curve.WinRateAt(number), modelLimit + 7}};
    auto limitWith = [&](const RatedShotLimits& limits) {
        return GenerateLevelJson(curve, number, &limits)["components"][0]["shotLimit"].get<int>();
    };
    EXPECT_EQ(limitWith(rated), modelLimit + 7);
    const RatedShotLimits::Entry measured = rated.levels[1];
    rated.levels[1].board = "9:0|1";
    EXPECT_EQ(limitWith(rated), modelLimit) << "another board";
    rated.levels[1] = measured;
    rated.levels[1].winRate += 0.1f;
    EXPECT_EQ(limitWith(rated), modelLimit) << "another rate asked for";
}

// The limits shipped with the game were measured on the boards the generator makes today: a change
// to the generator or the curve shows here until the limits are measured again
// (`mergeshot levels generate --from 21 --count 500 --out DIR --limits-out assets/levels/rated_limits.json`).
TEST_F(LevelGeneratorTest, TheShippedMeasuredLimitsFitTheLevelsMadeNow) {
    const DifficultyCurve& curve = Shipped();
    auto rated = engine::Assets::Load<RatedShotLimits>("levels/rated_limits.json");
    ASSERT_GE(rated->levels.size(), 100u);
    int previous = 0;
    for (const RatedShotLimits::Entry& entry : rated->levels) {
        SCOPED_TRACE("level " + std::to_string(entry.level));
        EXPECT_GT(entry.level, previous) << "entries in level order";
        previous = entry.level;
        const GeneratedBoard board =
            GenerateBoard(static_cast<std::uint64_t>(curve.seed), entry.level, curve.IsBreather(entry.level));
        EXPECT_EQ(entry.board, BoardFingerprint(board));
        EXPECT_NEAR(entry.winRate, curve.WinRateAt(entry.level), 1e-4);
        EXPECT_GT(entry.shotLimit, 0);
    }
}

// Every player's day makes the same board from the date alone, and a week of days makes seven
// different boards.
TEST_F(LevelGeneratorTest, TheDailyLevelFollowsFromTheDateAlone) {
    std::set<std::string> boards;
    for (const char* text :
         {"2026-12-28", "2026-12-29", "2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02", "2027-01-03"}) {
        const int number = DailyChallenge::LevelNumber(*DailyChallenge::ParseDate(text));
        const nlohmann::json once = GenerateLevelJson(Shipped(), number);
        EXPECT_EQ(once, GenerateLevelJson(Shipped(), number)) << text;
        const DifficultyCurve& curve = Shipped();
        boards.insert(BoardFingerprint(
            GenerateBoard(static_cast<std::uint64_t>(curve.seed), number, curve.IsBreather(number))));
    }
    EXPECT_EQ(boards.size(), 7u);
}
