#include "flow/level_validation.h"

#include <vector>

#include "board/level.h"

namespace {

constexpr int kHighestValueIndex = 10;  // 2048
constexpr int kMostBalls = 26;          // the board names its balls A to Z

bool IsValueIndex(int value) {
    return value >= 0 && value <= kHighestValueIndex;
}

std::string OutsideValues(const std::string& field, int value) {
    return field + " is " + std::to_string(value) + ", outside the value indices 0-" +
           std::to_string(kHighestValueIndex);
}

std::string FindTableProblem(const std::vector<SpawnRequestInfo::ListOfInts>& table) {
    int balls = 0;
    int firstFilled = -1;
    int emptySinceFilled = -1;  // the first empty column after a filled one, while no filled one follows
    for (int c = 0; c < static_cast<int>(table.size()); ++c) {
        const std::vector<int>& column = table[static_cast<std::size_t>(c)].column;
        for (int r = 0; r < static_cast<int>(column.size()); ++r) {
            int value = column[static_cast<std::size_t>(r)];
            if (!IsValueIndex(value))
                return OutsideValues(
                    "info.table[" + std::to_string(c) + "].column[" + std::to_string(r) + "]", value);
        }
        if (column.empty()) {
            if (firstFilled >= 0 && emptySinceFilled < 0) emptySinceFilled = c;
            continue;
        }
        if (emptySinceFilled >= 0)
            return "info.table[" + std::to_string(emptySinceFilled) +
                   "] is an empty column between filled ones, a hole in the board";
        if (firstFilled < 0) firstFilled = c;
        balls += static_cast<int>(column.size());
    }
    if (balls == 0) return "info.table holds no ball; a board needs at least one";
    if (balls > kMostBalls)
        return "info.table holds " + std::to_string(balls) + " balls, more than the " +
               std::to_string(kMostBalls) + " a board can name";
    return {};
}

}  // namespace

std::string FindLevelProblem(const Level& level) {
    if (!IsValueIndex(level.info.target)) return OutsideValues("info.target", level.info.target);
    if (std::string problem = FindTableProblem(level.info.table); !problem.empty()) return problem;
    for (std::size_t i = 0; i < level.playerValues.size(); ++i)
        if (!IsValueIndex(level.playerValues[i]))
            return OutsideValues("playerValues[" + std::to_string(i) + "]", level.playerValues[i]);
    if (level.shotLimit < 0)
        return "shotLimit is " + std::to_string(level.shotLimit) +
               "; it is 0 for no limit or the shots allowed";
    return {};
}
