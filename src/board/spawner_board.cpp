// The board itself: building it from the level's table, and the links between neighbouring
// balls that every merge rule reads.
#include <algorithm>
#include <string>

#include "board/spawner.h"
#include "platform/scene_object.h"
#include "platform/template.h"
#include "platform/transform.h"

namespace {

// The level loader admits boards of at most 26 balls; a larger one built by other means repeats
// letters rather than reading past the alphabet.
std::string BallName(std::size_t n) {
    return "Ball [" + std::string(Spawner::Letters[n % Spawner::Letters.size()]) + "]";
}

}  // namespace

void Spawner::Spawn() {
    // The previous board's balls are destroyed with their level; any still alive must not drive
    // this board any more.
    ballSubscriptions_.clear();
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
                ballSubscriptions_.push_back(
                    {ball, ball->PromotedEvent.Connect<&Spawner::Ball_PromotedEvent>(this)});
            }
        }
    }
    UpdateLinksToNeighbours();
}

void Spawner::PruneDestroyedBalls() {
    std::erase_if(balls, [](const engine::Ref<Ball>& ball) { return !ball; });
}

void Spawner::UpdateLinksToNeighbours() {
    PruneDestroyedBalls();
    // Each ball's cell is read from its world position once per pass, not once per comparison:
    // a position walks the transform chain, and a full board compares every pair four times.
    board_.balls.clear();
    for (const engine::Ref<Ball>& ball : balls) {
        const engine::Vec2i p = ball->Position();
        board_.balls.push_back(
            {.value = ball->index, .cell = {p.x, p.y}, .active = ball->gameObject().activeSelf()});
    }
    merge_rules::LinkNeighbours(board_);
    // Once the level is won the finish clears the board's stage around the winner, switching its
    // other balls off while a chain may still play out: the board's rules hold until then.
    if (!targetReached) merge_rules::Validate(board_);
    for (std::size_t i = 0; i < balls.size(); ++i)
        for (const Neighbour direction :
             {Neighbour::Upper, Neighbour::Next, Neighbour::Lower, Neighbour::Previous}) {
            const int link = board_.balls[i].Link(direction);
            balls[i]->SetNeighbour(direction, link == merge_rules::kNone
                                                  ? nullptr
                                                  : balls[static_cast<std::size_t>(link)].get());
        }
}

int Spawner::GetMaxHeight() {
    PruneDestroyedBalls();
    if (balls.empty()) return 0;
    int height = balls.front()->Position().y;
    for (const engine::Ref<Ball>& ball : balls) height = std::max(height, ball->Position().y);
    return height;
}

Spawner::BallList Spawner::GetBalls(Ball* startingWith, Neighbour direction) const {
    BallList chain;
    for (Ball* ball = startingWith; ball; ball = ball->GetNeighbour(direction)) chain.push_back(ball);
    return chain;
}

// A merged-away ball is kept (deactivated) until its level is destroyed.
void Spawner::LeaveBoard(Ball& ball) {
    std::erase(balls, engine::Ref<Ball>(&ball));
    ball.gameObject().SetActive(false);
    std::erase_if(ballSubscriptions_, [&](const BallSubscription& s) { return s.ball.get() == &ball; });
}
