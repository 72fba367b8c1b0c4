// The merge rules on plain value boards, no scene: links, pairs, falls, whole chains and the
// board's own validation, each as rows of a table.
#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/merge_rules.h"
#include "chain_cases.h"

namespace {

using merge_rules::Board;
using merge_rules::BoardBall;
using merge_rules::Fall;
using merge_rules::kNone;
using merge_rules::Pair;

using board_test::Table;
using Placed = std::vector<std::pair<std::pair<int, int>, int>>;  // (x, y) and value index, in list order
using Values = board_test::BoardValues;

// The board a level's table spawns: column by column, bottom up.
Board FromTable(const Table& table) {
    Board board;
    for (std::size_t c = 0; c < table.size(); ++c)
        for (std::size_t r = 0; r < table[c].size(); ++r)
            board.balls.push_back({.value = table[c][r], .cell = {static_cast<int>(c), static_cast<int>(r)}});
    merge_rules::LinkNeighbours(board);
    return board;
}

// A board in any list order, as merges and falls leave it.
Board FromPlaced(const Placed& placed) {
    Board board;
    for (const auto& [cell, value] : placed)
        board.balls.push_back({.value = value, .cell = {cell.first, cell.second}});
    merge_rules::LinkNeighbours(board);
    return board;
}

Values ValuesOf(const Board& board) {
    Values values;
    for (const BoardBall& ball : board.balls) values[{ball.cell.x, ball.cell.y}] = 2 << ball.value;
    return values;
}

TEST(MergeRules, LinksGoToTheBallOnEachSide) {
    // Column 0 holds 2, 2, 4; column 1 holds 8; column 2 holds 4, 4.
    const Board board = FromTable({{0, 0, 1}, {2}, {1, 1}});
    struct Row {
        int ball;
        std::array<int, 4> links;  // Upper, Next, Lower, Previous
    };
    // clang-format off
    const Row rows[] = {
        {0, {1,     3,     kNone, kNone}},
        {1, {2,     kNone, 0,     kNone}},
        {2, {kNone, kNone, 1,     kNone}},
        {3, {kNone, 4,     kNone, 0}},
        {4, {5,     kNone, kNone, 3}},
        {5, {kNone, kNone, 4,     kNone}},
    };
    // clang-format on
    for (const Row& row : rows)
        EXPECT_EQ(board.balls[static_cast<std::size_t>(row.ball)].links, row.links) << row.ball;
}

TEST(MergeRules, TheFirstListedBallOfACellTakesTheLink) {
    Board board = FromPlaced({{{0, 0}, 0}, {{0, 1}, 1}, {{0, 1}, 2}});
    EXPECT_EQ(board.balls[0].Link(Neighbour::Upper), 1);
}

struct PairCase {
    const char* name;
    Placed board;
    Neighbour direction;
    std::vector<Pair> pairs;
    std::vector<bool> marked;
    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

class Pairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(Pairs, FormInListOrderAndTakeEachBallOnce) {
    const PairCase& c = GetParam();
    Board board = FromPlaced(c.board);
    EXPECT_EQ(merge_rules::FindPairs(board, c.direction), c.pairs);
    std::vector<bool> marked;
    for (const BoardBall& ball : board.balls) marked.push_back(ball.marked);
    EXPECT_EQ(marked, c.marked);
}

constexpr Neighbour kUp = Neighbour::Upper;
constexpr Neighbour kNext = Neighbour::Next;

// clang-format off
INSTANTIATE_TEST_SUITE_P(MergeRules, Pairs, ::testing::Values(
    PairCase{"FourTwosInAColumnPairTwice",  {{{0, 0}, 0}, {{0, 1}, 0}, {{0, 2}, 0}, {{0, 3}, 0}}, kUp,   {{0, 1}, {2, 3}}, {true, true, true, true}},
    PairCase{"ThreeTwosPairFromTheBottom",  {{{0, 0}, 0}, {{0, 1}, 0}, {{0, 2}, 0}},              kUp,   {{0, 1}},         {true, true, false}},
    PairCase{"ThreeTwosInARowNearestFirst", {{{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 0}},              kNext, {{0, 1}},         {true, true, false}},
    PairCase{"UnequalValuesNeverPair",      {{{0, 0}, 0}, {{0, 1}, 1}, {{1, 0}, 1}},              kUp,   {},               {false, false, false}},
    PairCase{"RowsIgnoreTheColumnAbove",    {{{0, 0}, 0}, {{0, 1}, 0}, {{1, 1}, 1}},              kNext, {},               {false, false, false}},
    PairCase{"TwoTopValuesPair",            {{{0, 0}, 10}, {{0, 1}, 10}},                         kUp,   {{0, 1}},         {true, true}},
    // The upper ball is listed first: it pairs with the one above it, and the ball below it, whose
    // partner is taken, stays marked without a pair.
    PairCase{"TakenPartnerLeavesTheBallMarked", {{{0, 1}, 0}, {{0, 2}, 0}, {{0, 0}, 0}},          kUp,   {{0, 1}},         {true, true, true}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(MergeRules, MarksOfOnePassHoldForTheNextDirectionUntilCleared) {
    // Ball 2 (row 0) is marked by the column pass, so it does not pair with its equal Next.
    Board board = FromPlaced({{{0, 1}, 0}, {{0, 2}, 0}, {{0, 0}, 0}, {{1, 0}, 0}});
    ASSERT_EQ(merge_rules::FindPairs(board, kUp), (std::vector<Pair>{{0, 1}}));
    EXPECT_TRUE(merge_rules::FindPairs(board, kNext).empty());
    merge_rules::ClearMarks(board);
    EXPECT_EQ(merge_rules::FindPairs(board, kNext), (std::vector<Pair>{{2, 3}}));
}

struct FallCase {
    const char* name;
    Placed board;
    std::vector<Fall> falls;
    std::vector<bool> grounded;
    friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
};

class Falls : public ::testing::TestWithParam<FallCase> {};

TEST_P(Falls, DropEachBallByTheEmptyCellsBelowIt) {
    const FallCase& c = GetParam();
    const Board board = FromPlaced(c.board);
    EXPECT_EQ(merge_rules::FindFalls(board), c.falls);
    std::vector<bool> grounded;
    for (std::size_t i = 0; i < board.balls.size(); ++i)
        grounded.push_back(merge_rules::IsGrounded(board, static_cast<int>(i)));
    EXPECT_EQ(grounded, c.grounded);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MergeRules, Falls, ::testing::Values(
    FallCase{"SettledColumnsStay",          {{{0, 0}, 0}, {{0, 1}, 1}, {{1, 0}, 2}},              {},                       {true, true, true}},
    FallCase{"OneGapDropsWhatStandsOnIt",   {{{0, 0}, 0}, {{0, 2}, 1}, {{0, 3}, 2}},              {{1, 1}, {2, 1}},         {true, false, true}},
    FallCase{"TwoGapsAddUp",                {{{0, 1}, 0}, {{0, 3}, 1}, {{0, 4}, 2}},              {{0, 1}, {1, 2}, {2, 2}}, {false, false, true}},
    FallCase{"ColumnsInOrderOfTheirFirstBall", {{{1, 1}, 0}, {{0, 2}, 1}, {{1, 0}, 2}},           {{1, 2}},                 {true, false, true}},
    FallCase{"HeightsOneAndThree",          {{{0, 1}, 0}, {{1, 3}, 1}},                           {{0, 1}, {1, 3}},         {false, false}},
    // Nothing lies under row 0 to close up; a fall of no cells would be no fall.
    FallCase{"BelowRowZeroNothingDrops",    {{{0, -1}, 0}},                                       {},                       {false}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// What the board's animations leave once a plan has played: a pair's survivor one value up (2048
// wraps to 2), its partner gone, everything on a column's partner one cell lower, falls landed.
void Remove(Board& board, std::vector<int> gone) {
    std::sort(gone.rbegin(), gone.rend());
    for (const int ball : gone) board.balls.erase(board.balls.begin() + ball);
}

void Raise(BoardBall& ball) {
    ball.value = (ball.value + 1) % 11;
}

void Land(Board& board) {
    merge_rules::LinkNeighbours(board);
    for (const Fall& fall : merge_rules::FindFalls(board))
        board.balls[static_cast<std::size_t>(fall.ball)].cell.y -= fall.height;
}

struct Settled {
    Values values;
    int merges = 0;
};

// Passes as the board runs them: columns first, then rows (whose removed balls let what stood on
// them drop at once), then falls, until a pass finds nothing.
Settled Resolve(Board board) {
    Settled settled;
    for (int pass = 0; pass < 50; ++pass) {
        merge_rules::LinkNeighbours(board);
        merge_rules::ClearMarks(board);
        if (const std::vector<Pair> pairs = merge_rules::FindPairs(board, kUp); !pairs.empty()) {
            std::vector<bool> shifted(board.balls.size(), false);
            std::vector<int> gone;
            for (const Pair& pair : pairs) {
                Raise(board.balls[static_cast<std::size_t>(pair.ball)]);
                gone.push_back(pair.partner);
                for (int b = pair.partner; b != kNone; b = board.balls[static_cast<std::size_t>(b)].Link(kUp))
                    shifted[static_cast<std::size_t>(b)] = true;
            }
            for (std::size_t i = 0; i < shifted.size(); ++i)
                if (shifted[i]) --board.balls[i].cell.y;
            Remove(board, gone);
        } else if (const std::vector<Pair> rows = merge_rules::FindPairs(board, kNext); !rows.empty()) {
            std::vector<int> gone;
            for (const Pair& pair : rows) {
                Raise(board.balls[static_cast<std::size_t>(pair.partner)]);
                gone.push_back(pair.ball);
            }
            Remove(board, gone);
            Land(board);
        } else if (!merge_rules::FindFalls(board).empty()) {
            Land(board);
            continue;
        } else {
            settled.values = ValuesOf(board);
            return settled;
        }
        ++settled.merges;
    }
    ADD_FAILURE() << "the board never settled";
    return settled;
}

class Chains : public ::testing::TestWithParam<board_test::ChainCase> {};

TEST_P(Chains, SettleToTheExpectedBoard) {
    const board_test::ChainCase& c = GetParam();
    const Settled settled = Resolve(FromTable(c.table));
    EXPECT_EQ(settled.values, c.settled);
    EXPECT_EQ(settled.merges, c.merges);
}

INSTANTIATE_TEST_SUITE_P(MergeRules, Chains, ::testing::ValuesIn(board_test::kChainCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct FaultCase {
    const char* name;
    Board board;
    const char* fault;  // empty for a sound board
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

Board Broken(const Placed& placed, void (*breakIt)(Board&)) {
    Board board = FromPlaced(placed);
    breakIt(board);
    return board;
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, NameWhatIsWrong) {
    EXPECT_EQ(merge_rules::Fault(GetParam().board), GetParam().fault);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(MergeRules, Faults, ::testing::Values(
    FaultCase{"SoundBoard",       FromTable({{0, 0, 1}, {2}, {1, 1}}), ""},
    FaultCase{"EmptyBoard",       Board{},                              ""},
    FaultCase{"TwoBallsOneCell",  FromPlaced({{{0, 0}, 0}, {{0, 0}, 1}}), "ball 0 at (0, 0) shares its cell with ball 1"},
    FaultCase{"SwitchedOff",      Broken({{{0, 0}, 0}, {{1, 0}, 1}}, [](Board& b) { b.balls[1].active = false; }),
                                  "ball 1 at (1, 0) is listed but switched off"},
    FaultCase{"OneWayLink",       Broken({{{0, 0}, 0}, {{1, 0}, 1}}, [](Board& b) { b.balls[1].links[3] = kNone; }),
                                  "ball 0 at (0, 0) links next to ball 1, which does not link back"},
    FaultCase{"LinkOffTheBoard",  Broken({{{0, 0}, 0}}, [](Board& b) { b.balls[0].links[0] = 4; }),
                                  "ball 0 at (0, 0) links upper to ball 4, not on the board"}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(MergeRulesDeathTest, ValidationStopsOnABrokenBoard) {
#ifdef MERGESHOT_CHECKED
    merge_rules::Validate(FromTable({{0, 0}, {1}}));  // a sound board passes
    const Board broken = FromPlaced({{{0, 0}, 0}, {{0, 0}, 1}});
    EXPECT_DEATH(merge_rules::Validate(broken),
                 "broken board: ball 0 at \\(0, 0\\) shares its cell with ball 1");
#else
    GTEST_SKIP() << "the board is validated only in checked builds";
#endif
}

}  // namespace
