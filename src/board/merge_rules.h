#pragma once
// The merge rules over a plain board of values: which balls link, which pair, which fall and how
// far. Nothing here knows a scene or a ball; the spawner copies its balls into a Board once per
// pass, asks for a plan and carries it out with its own animations.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "board/neighbour.h"

namespace merge_rules {

// A link to no ball.
constexpr int kNone = -1;

// Column (grid x) and row (grid y).
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// One ball as the rules see it.
struct BoardBall {
    int value = 0;  // value index: 0 is 2, 10 is 2048
    Cell cell;
    // Whether the ball's object is switched on; only the board's validation reads it.
    bool active = true;
    // The ball paired already in this pass, so that it joins no second merge.
    bool marked = false;
    // The balls around it, by Neighbour, as places in Board::balls.
    std::array<int, 4> links{kNone, kNone, kNone, kNone};

    int Link(Neighbour direction) const { return links[static_cast<std::size_t>(direction)]; }
};

// The board in spawn order: column by column, bottom up.
struct Board {
    std::vector<BoardBall> balls;
};

// Links every ball to the first ball in list order on each of the four cells around it.
void LinkNeighbours(Board& board);
void ClearMarks(Board& board);

// One merge: `ball` and its equal partner, its link in the direction paired along.
struct Pair {
    int ball;
    int partner;
    bool operator==(const Pair&) const = default;
};

// Pairs every ball whose link in `direction` holds an equal value, in list order, so that pairs
// form from the bottom of a column (Upper) and from the player outwards (Next); no ball joins two
// pairs. Marks both balls of every pair, and a ball whose partner was marked already; the marks
// stay for the next call in the same pass.
std::vector<Pair> FindPairs(Board& board, Neighbour direction);

// On row 0, or resting on a linked ball.
bool IsGrounded(const Board& board, int ball);

// One ball that drops, by the number of empty cells below it in its column.
struct Fall {
    int ball;
    int height;
    bool operator==(const Fall&) const = default;
};

// Every ball with empty cells under it, columns in order of their first ball, each bottom up.
// Empty when nothing can drop, a ball below row 0 included.
std::vector<Fall> FindFalls(const Board& board);

// What is wrong with the board: links that are not mutual or point off the board, two balls in
// one cell, a listed ball that is switched off. Empty for a sound board.
std::string Fault(const Board& board);

#ifdef MERGESHOT_CHECKED
// Stops the game with the board's fault on standard error.
void Validate(const Board& board);
#else
inline void Validate(const Board&) {}
#endif

}  // namespace merge_rules
