#pragma once
// Boards as authored and what their whole chain of merges leaves: played on a real scene by the
// resolution tests and on plain values by the rule tests.
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace board_test {

using Cell = std::pair<int, int>;             // grid x, grid y
using BoardValues = std::map<Cell, int>;      // cell -> value (2, 4 ... 2048)
using Table = std::vector<std::vector<int>>;  // columns of value indices, bottom row first

struct ChainCase {
    const char* name;
    Table table;
    BoardValues settled;
    int merges;
    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

// clang-format off
inline const std::vector<ChainCase> kChainCases{
    {"FourTwosInAColumn",                 {{0, 0, 0, 0}},   {{{0, 0}, 8}},                           2},
    {"FourTwoTwo",                        {{1, 0, 0}},      {{{0, 0}, 8}},                           2},
    {"ThreeTwosPairFromTheBottom",        {{0, 0, 0}},      {{{0, 0}, 4}, {{0, 1}, 2}},              1},
    {"ThreeTwosInARowPairNearestFirst",   {{0}, {0}, {0}},  {{{1, 0}, 4}, {{2, 0}, 2}},              1},
    // Had the row merged first, column 0 would end as 2 and column 1 as 4.
    {"VerticalBeforeHorizontal",          {{0, 0}, {0}},    {{{0, 0}, 4}, {{1, 0}, 2}},              1},
    {"TwoTopValuesWrapToTwoAndPairAgain", {{10, 10, 0}},    {{{0, 0}, 4}},                           2},
    {"HorizontalMergeDropsTheBallAbove",  {{0, 3}, {0}},    {{{0, 0}, 16}, {{1, 0}, 4}},             1},
    // 2 + 2 in column 1, then 4 + 4 across, the 8 left standing drops and meets the new 8.
    {"MergeFallMerge",                    {{1, 2}, {0, 0}}, {{{1, 0}, 16}},                          3},
    {"NothingToDo",                       {{0, 1}, {2}},    {{{0, 0}, 2}, {{0, 1}, 4}, {{1, 0}, 8}}, 0},
};
// clang-format on

}  // namespace board_test
