// Merge resolution: one pass per call of Refresh. A pass rebuilds the links, looks for the
// target, then starts at most one kind of change (vertical merges, else horizontal merges, else
// falls); the change's animation runs the next pass when it has played. A pass that starts
// nothing while nothing plays lets the player shoot again.
#include <algorithm>

#include <fmt/format.h>

#include "board/spawner.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

void Spawner::Ball_PromotedEvent(Ball*) {
    Refresh();
}

void Spawner::Refresh() {
    UpdateLinksToNeighbours();
    // The pass that finds the target starts nothing: the level is over.
    if (TargetReachedCheck()) return;
    markedForMerge.clear();
    // Merges wait for a fall to land; the fall's own completion continues the chain.
    if (fallingRunning) return;
    if (!verticalRunning && !horizontalRunning) {
        if (!VerticalMergeCheck()) return;
        if (!HorizontalMergeCheck()) return;
    }
    // Also while a merge plays: balls left without support start to drop at once.
    if (!FloatingBallsCheck()) return;
    if (!verticalRunning && !horizontalRunning && !fallingRunning) AllowPlayerSpawn();
}

bool Spawner::TargetReachedCheck() {
    if (targetReached) return false;
    auto found = std::find_if(balls.begin(), balls.end(), [this](const engine::Ref<Ball>& ball) {
        return ball->index == spawnInfo.target;
    });
    if (found == balls.end()) return false;
    ReachTarget(**found);
    return true;
}

bool Spawner::ReachTargetNow() {
    if (targetReached) return false;
    auto highest = std::max_element(
        balls.begin(), balls.end(),
        [](const engine::Ref<Ball>& a, const engine::Ref<Ball>& b) { return a->index < b->index; });
    if (highest == balls.end()) return false;
    ReachTarget(**highest);
    return true;
}

void Spawner::ReachTarget(Ball& ball) {
    targetReached = true;
    if (targetReachedParticles) {
        engine::SceneObject* effect =
            engine::Instantiate(*targetReachedParticles, ball.transform().position(), engine::kIdentity);
        targetReachedEffect = effect;
        if (engine::Camera* camera = engine::Camera::main(); effect && camera) {
            const engine::Transform& view = camera->transform();
            effect->transform().SetRotation(engine::LookRotation(-view.forward(), view.up()));
        }
    }
    engine::Log::Info(fmt::format("Target reached {0}", ball.ToString()), &ball);
    TargetReachedEvent.Raise(&ball);
}

bool Spawner::VerticalMergeCheck() {
    BallList canBeMerged;          // lower ball of each pair: stays and rises
    BallList immediateNeighbours;  // upper ball of each pair: slides down and leaves
    std::vector<BallList> columnsToShift;
    // Balls are in spawn order, bottom up within a column, so pairs form from the bottom and a
    // column 2, 2, 2 pairs its two lowest balls.
    for (const engine::Ref<Ball>& b : balls) {
        Ball* u = b->GetNeighbour(Neighbour::Upper);
        if (!u || u->index != b->index || markedForMerge.contains(b)) continue;
        markedForMerge.insert(b);
        if (markedForMerge.contains(u)) continue;
        markedForMerge.insert(u);
        immediateNeighbours.push_back(u);
        columnsToShift.push_back(GetBalls(u, Neighbour::Upper));
        canBeMerged.push_back(b);
    }
    if (canBeMerged.empty()) return true;

    verticalRunning = true;
    for (const engine::Ref<Ball>& ball : canBeMerged)
        if (ball->highlight) ball->highlight->DoHighlight();
    for (const engine::Ref<Ball>& ball : immediateNeighbours)
        if (ball->highlight) ball->highlight->DoHighlight();
    // Each pair's upper partner and everything above it come down one cell; only the partner
    // shrinks. A ball above two pairs is listed twice with the same start, so it still moves one
    // cell only.
    std::vector<ShiftTarget> targets;
    for (const BallList& column : columnsToShift)
        for (std::size_t j = 0; j < column.size(); ++j) targets.emplace_back(column[j], j == 0);
    StartRoutine(Shift(std::move(targets), engine::Vec3(0, -1, 0), verticalShiftCurve, verticalShiftDuration,
                       [this, canBeMerged, immediateNeighbours, columnsToShift] {
                           CompleteVerticalMerge(canBeMerged, immediateNeighbours, columnsToShift);
                       }));
    MergeEvent.Raise();
    return false;
}

void Spawner::CompleteVerticalMerge(const BallList& canBeMerged, const BallList& immediateNeighbours,
                                    const std::vector<BallList>& columnsToShift) {
    for (const engine::Ref<Ball>& ball : canBeMerged)
        if (ball) ball->NextValue(false);
    for (const engine::Ref<Ball>& ball : immediateNeighbours)
        if (ball) LeaveBoard(*ball);
    StartRoutine(VerticalSquash(canBeMerged, {}));
    StartRoutine(VerticalSquash(columnsToShift, [this] {
        verticalRunning = false;
        Refresh();
    }));
}

bool Spawner::HorizontalMergeCheck() {
    BallList canBeMerged;  // nearer ball of each pair: slides onto its partner and leaves
    BallList neighbours;   // its Next partner: stays and rises
    for (const engine::Ref<Ball>& b : balls) {
        Ball* n = b->GetNeighbour(Neighbour::Next);
        if (!n || n->index != b->index || markedForMerge.contains(b)) continue;
        markedForMerge.insert(b);
        if (markedForMerge.contains(n)) continue;
        markedForMerge.insert(n);
        neighbours.push_back(n);
        canBeMerged.push_back(b);
    }
    if (canBeMerged.empty()) return true;

    horizontalRunning = true;
    for (const engine::Ref<Ball>& ball : canBeMerged)
        if (ball->highlight) ball->highlight->DoHighlight();
    for (const engine::Ref<Ball>& ball : neighbours)
        if (ball->highlight) ball->highlight->DoHighlight();
    std::vector<ShiftTarget> targets;
    for (const engine::Ref<Ball>& ball : canBeMerged) targets.emplace_back(ball, true);
    StartRoutine(
        Shift(std::move(targets), engine::Vec3(0, 0, 1), horizontalMergeCurve, horizontalMergeDuration,
              [this, canBeMerged, neighbours] { CompleteHorizontalMerge(canBeMerged, neighbours); }));
    MergeEvent.Raise();
    return false;
}

void Spawner::CompleteHorizontalMerge(const BallList& canBeMerged, const BallList& neighbours) {
    for (const engine::Ref<Ball>& ball : neighbours)
        if (ball) ball->NextValue(false);
    for (const engine::Ref<Ball>& ball : canBeMerged)
        if (ball) LeaveBoard(*ball);
    StartRoutine(HorizontalSquash(neighbours, [this] {
        horizontalRunning = false;
        Refresh();
    }));
    // With the merge still flagged this pass only looks for the target and for floating balls:
    // what stood on the removed balls starts to fall while the squash plays.
    Refresh();
}

bool Spawner::HasFloatingBalls() const {
    return std::any_of(balls.begin(), balls.end(),
                       [](const engine::Ref<Ball>& ball) { return !ball->IsGrounded(); });
}

bool Spawner::FloatingBallsCheck() {
    if (!HasFloatingBalls()) return true;

    // Each ball drops by the number of empty cells below it in its column.
    std::vector<std::pair<int, BallList>> columns;  // grid x, its balls; in order of first ball
    for (const engine::Ref<Ball>& ball : balls) {
        const int x = ball->Position().x;
        auto column =
            std::find_if(columns.begin(), columns.end(), [x](const auto& c) { return c.first == x; });
        if (column == columns.end()) column = columns.insert(columns.end(), {x, {}});
        column->second.push_back(ball);
    }
    std::vector<FallHeight> listBallToFallHeightPair;
    for (const auto& [x, columnBalls] : columns) {
        int top = 0;
        for (const engine::Ref<Ball>& ball : columnBalls) top = std::max(top, ball->Position().y);
        std::vector<Ball*> cells(static_cast<std::size_t>(top) + 1, nullptr);
        for (const engine::Ref<Ball>& ball : columnBalls)
            if (const int y = ball->Position().y; y >= 0) cells[static_cast<std::size_t>(y)] = ball.get();
        int empty = 0;
        for (Ball* cell : cells) {
            if (!cell)
                ++empty;
            else if (empty > 0)
                listBallToFallHeightPair.emplace_back(cell, empty);
        }
    }
    // Only a ball below row 0 floats with no gap under it; an empty fall would only bring the
    // board back to this check, again and again.
    if (listBallToFallHeightPair.empty()) return true;

    fallingRunning = true;
    BallList fallen;
    for (const FallHeight& pair : listBallToFallHeightPair) fallen.push_back(pair.first);
    StartRoutine(Fall(std::move(listBallToFallHeightPair), [this, fallen] {
        StartRoutine(VerticalSquash(fallen, [this] {
            fallingRunning = false;
            Refresh();
        }));
    }));
    return false;
}
