/*
 * Plans one resolution pass on a plain copy of the board. LinkNeighbours has to run after the
 * cells are filled in, because pairing, the grounded test and the fault check read links, while
 * FindFalls reads cells alone. Plans name balls by their place in the list, so that order must
 * hold until a plan has been carried out.
 */
#include "board/merge_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

namespace merge_rules {
namespace {

constexpr std::array<Cell, 4> kSteps{Cell{0, 1}, Cell{1, 0}, Cell{0, -1}, Cell{-1, 0}};  // by Neighbour
constexpr std::array<const char*, 4> kDirectionNames{"upper", "next", "lower", "previous"};

// Directions are numbered in a circle, so two steps on is the opposite: Previous (3) gives 5 % 4 =
// 1, which is Next.
Neighbour Opposite(std::size_t direction) {
    return static_cast<Neighbour>((direction + 2) % 4);
}

std::string Describe(const Board& board, int ball) {
    const BoardBall& b = board.balls[static_cast<std::size_t>(ball)];
    return fmt::format("ball {} at ({}, {})", ball, b.cell.x, b.cell.y);
}

}  // namespace

void LinkNeighbours(Board& board) {
    const std::size_t count = board.balls.size();
    auto at = [&](Cell cell) {
        for (std::size_t i = 0; i < count; ++i)
            if (board.balls[i].cell == cell) return static_cast<int>(i);
        return kNone;
    };
    for (BoardBall& ball : board.balls)
        for (std::size_t d = 0; d < kSteps.size(); ++d)
            ball.links[d] = at({ball.cell.x + kSteps[d].x, ball.cell.y + kSteps[d].y});
}

void ClearMarks(Board& board) {
    for (BoardBall& ball : board.balls) ball.marked = false;
}

std::vector<Pair> FindPairs(Board& board, Neighbour direction) {
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < board.balls.size(); ++i) {
        BoardBall& ball = board.balls[i];
        const int p = ball.Link(direction);
        if (p == kNone || ball.marked) continue;
        BoardBall& partner = board.balls[static_cast<std::size_t>(p)];
        if (partner.value != ball.value) continue;
        // Three equal balls in a column, paired along Upper, give only the pair 0 and 1: ball 1 is
        // then skipped as marked, and ball 2, with no link above, stays unmarked and free for a
        // later call along Next.
        ball.marked = true;
        // A partner taken by an earlier pair leaves this ball marked but unpaired.
        if (partner.marked) continue;
        partner.marked = true;
        pairs.push_back({static_cast<int>(i), p});
    }
    return pairs;
}

bool IsGrounded(const Board& board, int ball) {
    const BoardBall& b = board.balls[static_cast<std::size_t>(ball)];
    return b.cell.y == 0 || b.Link(Neighbour::Lower) != kNone;
}

std::vector<Fall> FindFalls(const Board& board) {
    std::vector<Fall> falls;
    std::vector<int> columns;  // grid x, in order of each column's first ball
    for (const BoardBall& ball : board.balls)
        if (std::find(columns.begin(), columns.end(), ball.cell.x) == columns.end())
            columns.push_back(ball.cell.x);
    std::vector<int> cells;  // ball per row of one column, kNone for an empty cell
    for (const int x : columns) {
        // Starting at 0 keeps the size below at one or more, even for a column whose balls all lie
        // under row 0.
        int top = 0;
        for (const BoardBall& ball : board.balls)
            if (ball.cell.x == x) top = std::max(top, ball.cell.y);
        cells.assign(static_cast<std::size_t>(top) + 1, kNone);
        for (std::size_t i = 0; i < board.balls.size(); ++i) {
            const Cell cell = board.balls[i].cell;
            if (cell.x == x && cell.y >= 0) cells[static_cast<std::size_t>(cell.y)] = static_cast<int>(i);
        }
        // Counts the gaps passed so far, so each ball drops past all empty cells beneath it: balls
        // in rows 1 and 3 fall by 1 and 2 and land in rows 0 and 1.
        int empty = 0;
        for (const int ball : cells) {
            if (ball == kNone)
                ++empty;
            else if (empty > 0)
                falls.push_back({ball, empty});
        }
    }
    return falls;
}

// Returns the first fault met in list order, so one broken board may hold more than the text
// tells.
std::string Fault(const Board& board) {
    const int count = static_cast<int>(board.balls.size());
    for (int i = 0; i < count; ++i) {
        const BoardBall& ball = board.balls[static_cast<std::size_t>(i)];
        if (!ball.active) return Describe(board, i) + " is listed but switched off";
        for (int j = i + 1; j < count; ++j)
            if (board.balls[static_cast<std::size_t>(j)].cell == ball.cell)
                return Describe(board, i) + " shares its cell with ball " + std::to_string(j);
        for (std::size_t d = 0; d < ball.links.size(); ++d) {
            const int other = ball.links[d];
            if (other == kNone) continue;
            // This range test must precede the link-back test, which uses the link as an index.
            if (other < 0 || other >= count)
                return fmt::format("{} links {} to ball {}, not on the board", Describe(board, i),
                                   kDirectionNames[d], other);
            if (board.balls[static_cast<std::size_t>(other)].Link(Opposite(d)) != i)
                return fmt::format("{} links {} to ball {}, which does not link back", Describe(board, i),
                                   kDirectionNames[d], other);
        }
    }
    return {};
}

#ifdef MERGESHOT_CHECKED
void Validate(const Board& board) {
    const std::string fault = Fault(board);
    if (fault.empty()) return;
    std::fprintf(stderr, "broken board: %s\n", fault.c_str());
    std::abort();
}
#endif

}  // namespace merge_rules
