// Merge resolution: one pass per call of Refresh. A pass rebuilds the links, looks for the
// target, then starts at most one kind of change (vertical merges, else horizontal merges, else
// falls); the change's animation runs the next pass when it has played. A pass that starts
// nothing while nothing plays lets the player shoot again.
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "board/spawner.h"
#include "foundation/motion_settings.h"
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
    merge_rules::ClearMarks(board_);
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
    // The burst fills the screen: with less motion the level-complete screen says it alone.
    if (targetReachedParticles && !MotionSettings::Reduced()) {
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

std::pair<Spawner::BallList, Spawner::BallList> Spawner::PairUp(Neighbour direction) {
    std::pair<BallList, BallList> paired;
    for (const merge_rules::Pair& pair : merge_rules::FindPairs(board_, direction)) {
        paired.first.push_back(balls[static_cast<std::size_t>(pair.ball)]);
        paired.second.push_back(balls[static_cast<std::size_t>(pair.partner)]);
    }
    for (std::size_t i = 0; i < board_.balls.size(); ++i)
        if (board_.balls[i].marked) markedForMerge.insert(balls[i]);
    for (const BallList* list : {&paired.first, &paired.second})
        for (const engine::Ref<Ball>& ball : *list)
            if (ball->highlight) ball->highlight->DoHighlight();
    return paired;
}

bool Spawner::VerticalMergeCheck() {
    // Balls are in spawn order, bottom up within a column, so pairs form from the bottom and a
    // column 2, 2, 2 pairs its two lowest balls. The lower ball of each pair stays and rises; the
    // upper slides down and leaves, and everything above it comes down with it.
    auto [lower, upper] = PairUp(Neighbour::Upper);
    const BallList canBeMerged = std::move(lower);
    const BallList immediateNeighbours = std::move(upper);
    if (canBeMerged.empty()) return true;
    std::vector<BallList> columnsToShift;
    for (const engine::Ref<Ball>& partner : immediateNeighbours)
        columnsToShift.push_back(GetBalls(partner.get(), Neighbour::Upper));

    verticalRunning = true;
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
    // The nearer ball of each pair slides onto its Next partner and leaves; the partner rises.
    auto [nearer, further] = PairUp(Neighbour::Next);
    const BallList canBeMerged = std::move(nearer);
    const BallList neighbours = std::move(further);
    if (canBeMerged.empty()) return true;

    horizontalRunning = true;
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
    std::vector<FallHeight> listBallToFallHeightPair;
    for (const merge_rules::Fall& fall : merge_rules::FindFalls(board_))
        listBallToFallHeightPair.emplace_back(balls[static_cast<std::size_t>(fall.ball)], fall.height);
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
