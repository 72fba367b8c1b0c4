// The choice of the next player ball's value: the level's fixed list first, then the value in
// front of a row picked at random, so that every shot has something it can merge with.
#include <algorithm>
#include <random>

#include "board/game_random.h"
#include "board/spawner.h"

int Spawner::GetPlayerBallValue() {
    if (level && level->manualValues && !level->playerValues.empty()) {
        const int value = level->playerValues.front();
        level->playerValues.erase(level->playerValues.begin());
        return value;
    }
    PruneDestroyedBalls();
    // The ball of each row nearest to the player; a value fronting several rows counts for each.
    // The entries stand in the order of the board sorted by column (spawn order within a column),
    // kept in a reused list: a new ball must not cost the heap anything.
    std::vector<RowFront>& fronts = frontScratch_;
    fronts.clear();
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const engine::Vec2i cell = balls[i]->Position();
        auto it =
            std::find_if(fronts.begin(), fronts.end(), [&](const RowFront& f) { return f.row == cell.y; });
        if (it == fronts.end())
            fronts.push_back({cell.y, cell.x, i, balls[i]->index});
        else if (cell.x < it->column)
            *it = {cell.y, cell.x, i, balls[i]->index};
    }
    std::sort(fronts.begin(), fronts.end(), [](const RowFront& a, const RowFront& b) {
        return a.column != b.column ? a.column < b.column : a.listIndex < b.listIndex;
    });
    if (fronts.empty()) return 0;  // the level loader admits no empty board; this only avoids a bad draw
    std::uniform_int_distribution<std::size_t> pick(0, fronts.size() - 1);
    return fronts[pick(GameRandom())].value;
}
