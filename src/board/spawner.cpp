#include "board/spawner.h"

#include <algorithm>
#include <random>

#include "board/game_random.h"
#include "flow/level_manager_base.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace {

// The level loader admits boards of at most 26 balls; a larger one built by other means repeats
// letters rather than reading past the alphabet.
std::string BallName(std::size_t n) {
    return "Ball [" + std::string(Spawner::Letters[n % Spawner::Letters.size()]) + "]";
}

}  // namespace

void Spawner::Describe(engine::Fields& f) {
    f("ballTemplate", ballTemplate)("parameters", parameters);
    // A ball that the shot cannot hit, or no ball at all, builds a board nobody can play.
    if (f.mode() == engine::Fields::Mode::Load && ballTemplate) {
        const Ball* ball = ballTemplate->prototype().GetComponent<Ball>();
        if (!ball || !ball->collider)
            f.Fail("the ball template " + ballTemplate->path() +
                   " needs a Ball with its collider on its root");
    }
    f("verticalShiftCurve", verticalShiftCurve)("verticalShiftDuration", verticalShiftDuration);
    f("squashDuration", squashDuration);
    f("horizontalMergeDuration", horizontalMergeDuration)("horizontalMergeCurve", horizontalMergeCurve);
    f("targetValue", targetValue)("targetReachedParticles", targetReachedParticles);
}

void Spawner::OnCreate() {
    LevelManagerBase::LevelLoadedEvent.Add<&Spawner::OnLevelLoaded>(this);
}

// The spawner lives for the whole game; this only keeps a destroyed spawner off the event.
void Spawner::OnDestroy() {
    LevelManagerBase::LevelLoadedEvent.Remove<&Spawner::OnLevelLoaded>(this);
}

void Spawner::OnLevelLoaded(Level* loaded) {
    if (!loaded) return;
    // Merges may still be playing on the previous board (they go on after the target was
    // reached, and the player may move on at once). Its balls die with the previous level, so
    // its routines stop here and the new board starts with nothing running.
    StopAllRoutines();
    verticalRunning = horizontalRunning = fallingRunning = false;

    targetReached = false;
    level = loaded;
    spawnInfo = loaded->info;
    if (targetValue) targetValue->SetValue(IndexToValue.at(static_cast<std::size_t>(spawnInfo.target)));
    Spawn();
}

void Spawner::Spawn() {
    // The previous board's balls are destroyed with their level; any still alive must not drive
    // this board any more.
    for (const engine::Ref<Ball>& old : balls)
        if (old) old->PromotedEvent.Remove<&Spawner::Ball_PromotedEvent>(this);
    balls.clear();
    if (!ballTemplate) return;

    const engine::Vec3 origin = transform().position();
    engine::Transform* parent = level ? &level->transform() : nullptr;
    std::size_t n = 0;
    for (std::size_t c = 0; c < spawnInfo.table.size(); ++c) {
        const SpawnRequestInfo::ListOfInts& column = spawnInfo.table[c];
        for (int r = 0; r < column.Count(); ++r) {
            const engine::Vec3 cell = origin + engine::Vec3(0, static_cast<float>(r), static_cast<float>(c));
            engine::SceneObject* object = engine::Instantiate(*ballTemplate, cell, engine::kIdentity, parent);
            if (!object) continue;
            object->SetName(BallName(n++));
            if (Ball* ball = object->GetComponent<Ball>()) {
                ball->Initialize(column[r]);
                balls.push_back(ball);
                ball->PromotedEvent.Add<&Spawner::Ball_PromotedEvent>(this);
            }
        }
    }
    UpdateLinksToNeighbours();
}

void Spawner::Ball_PromotedEvent(Ball*) {
    Refresh();
}

void Spawner::PruneDestroyedBalls() {
    std::erase_if(balls, [](const engine::Ref<Ball>& ball) { return !ball; });
}

void Spawner::UpdateLinksToNeighbours() {
    PruneDestroyedBalls();
    // Each ball's cell is read from its world position once per pass, not once per comparison:
    // a position walks the transform chain, and a full board compares every pair four times.
    cellScratch_.clear();
    for (const engine::Ref<Ball>& ball : balls) cellScratch_.push_back(ball->Position());
    auto at = [this](engine::Vec2i cell) -> Ball* {
        for (std::size_t i = 0; i < balls.size(); ++i)
            if (cellScratch_[i] == cell) return balls[i].get();
        return nullptr;
    };
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const engine::Vec2i p = cellScratch_[i];
        Ball& ball = *balls[i];
        ball.SetNeighbour(Neighbour::Upper, at({p.x, p.y + 1}));
        ball.SetNeighbour(Neighbour::Next, at({p.x + 1, p.y}));
        ball.SetNeighbour(Neighbour::Lower, at({p.x, p.y - 1}));
        ball.SetNeighbour(Neighbour::Previous, at({p.x - 1, p.y}));
    }
}

int Spawner::GetMaxHeight() {
    PruneDestroyedBalls();
    if (balls.empty()) return 0;
    int height = balls.front()->Position().y;
    for (const engine::Ref<Ball>& ball : balls) height = std::max(height, ball->Position().y);
    return height;
}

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

void Spawner::AllowPlayerSpawn() {
    PlayerSpawnAllowedEvent.Raise();
}

Spawner::BallList Spawner::GetBalls(Ball* startingWith, Neighbour direction) const {
    BallList chain;
    for (Ball* ball = startingWith; ball; ball = ball->GetNeighbour(direction)) chain.push_back(ball);
    return chain;
}
