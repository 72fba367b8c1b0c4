/*
 * Checks a level's fields in a fixed order and stops at the first one that breaks a limit,
 * returning a message that names it. The target, the table and the player values share one range
 * test and one wording. The table is also counted as a whole, and the shot limit is tested last.
 */
#include "flow/level_validation.h"

#include <vector>

#include "board/level.h"

namespace {

constexpr int kHighestValueIndex = 10;  // 2048
constexpr std::size_t kMostBalls = 26;  // the board names its balls A to Z

bool IsValueIndex(int value) {
    return value >= 0 && value <= kHighestValueIndex;
}

std::string OutsideValues(const std::string& field, int value) {
    return field + " is " + std::to_string(value) + ", outside the value indices 0-" +
           std::to_string(kHighestValueIndex);
}

// Empty columns anywhere are fine: the board simply has no ball at those cells, so no link
// crosses them.
std::string FindTableProblem(const std::vector<SpawnRequestInfo::ListOfInts>& table) {
    // Summed over the columns, so columns of 3, 0 and 2 entries give 5 balls.
    std::size_t balls = 0;
    for (std::size_t c = 0; c < table.size(); ++c) {
        const std::vector<int>& column = table[c].column;
        for (std::size_t r = 0; r < column.size(); ++r)
            if (!IsValueIndex(column[r]))
                return OutsideValues(
                    "info.table[" + std::to_string(c) + "].column[" + std::to_string(r) + "]", column[r]);
        balls += column.size();
    }
    // Catches both a table without columns and one whose columns are all empty.
    if (balls == 0) return "info.table holds no ball; a board needs at least one";
    if (balls > kMostBalls)
        return "info.table holds " + std::to_string(balls) + " balls, more than the " +
               std::to_string(kMostBalls) + " a board can name";
    return {};
}

}  // namespace

std::string FindLevelProblem(const Level& level) {
    if (!IsValueIndex(level.info.target)) return OutsideValues("info.target", level.info.target);
    // The text doubles as the verdict: an empty string lets the checks go on to the player values.
    if (std::string problem = FindTableProblem(level.info.table); !problem.empty()) return problem;
    for (std::size_t i = 0; i < level.playerValues.size(); ++i)
        if (!IsValueIndex(level.playerValues[i]))
            return OutsideValues("playerValues[" + std::to_string(i) + "]", level.playerValues[i]);
    if (level.shotLimit < 0)
        return "shotLimit is " + std::to_string(level.shotLimit) +
               "; it is 0 for no limit or the shots allowed";
    return {};
}
