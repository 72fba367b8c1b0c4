#pragma once
// Spawner: the board manager. On every level load it builds the level's board, one Ball per cell
// of the level's table, and publishes the target value. It resolves the board after each merging
// hit, one pass at a time, animates every change, and tells the player when the board has settled.
// One idea per file:
//   spawner.cpp               the component: fields, the level load, IsSettled
//   spawner_board.cpp         building the board and linking neighbours
//   spawner_merge.cpp         one resolution pass per call of Refresh, carrying out the plans
//                             of the merge rules (merge_rules.h)
//   spawner_motion.cpp        the motion routines that animate each change
//   spawner_player_value.cpp  the choice of the next player ball's value
//
// Grid: cell (column c, row r) stands at the spawner's world position + c along world +Z and
// + r along world +Y, so the spawner must stand at a height that rounds to 0.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/ball.h"
#include "board/ball_parameters.h"
#include "board/level.h"
#include "board/merge_rules.h"
#include "board/neighbour.h"
#include "foundation/manager.h"
#include "foundation/shared_variables.h"
#include "platform/curve.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/template.h"

class Spawner : public Pavoran::Manager::Manager<Spawner> {
public:
    static constexpr const char* TypeName = "Spawner";

    using BallList = std::vector<engine::Ref<Ball>>;
    using ShiftTarget = std::pair<engine::Ref<Ball>, bool>;  // ball, shrinks while it slides
    using FallHeight = std::pair<engine::Ref<Ball>, int>;    // ball, cells to drop

    static constexpr std::array<std::string_view, 26> Letters{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                              "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                              "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr std::array<int, 11> IndexToValue = BallParameters::powers;

    std::shared_ptr<engine::Template> ballTemplate;
    std::shared_ptr<BallParameters> parameters;
    SpawnRequestInfo spawnInfo;
    // The live board in spawn order (column by column, bottom up); merged-away balls leave it.
    BallList balls;
    engine::Curve verticalShiftCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    float verticalShiftDuration = 0.15f;
    float squashDuration = 0.2f;
    float horizontalMergeDuration = 0.15f;
    engine::Curve horizontalMergeCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    std::shared_ptr<IntVariable> targetValue;
    // Balls already paired in the current pass, so that no ball joins two merges.
    std::unordered_set<engine::Ref<Ball>> markedForMerge;

    static inline engine::Event<> PlayerSpawnAllowedEvent;
    static inline engine::Event<> MergeEvent;
    static inline engine::Event<Ball*> TargetReachedEvent;

    engine::Ref<Level> level;
    bool targetReached = false;
    std::shared_ptr<engine::Template> targetReachedParticles;
    // The burst of `targetReachedParticles` made for the last target reached, while it lives: it
    // belongs to the celebration, whose owner clears it with the level-complete screen.
    engine::Ref<engine::SceneObject> targetReachedEffect;

    void Describe(engine::Fields& f) override;

    // Nothing moves on the board: no merge plays and no ball falls. The player shoots only then.
    bool IsSettled() const;
    // What is under way, for whoever needs the detail.
    bool IsMergingVertically() const { return verticalRunning; }
    bool IsMergingHorizontally() const { return horizontalRunning; }
    bool IsFalling() const { return fallingRunning; }

    // The board's entry point: whatever supplies a Level drives it.
    void OnLevelLoaded(Level* loaded);
    void Spawn();
    void Ball_PromotedEvent(Ball* ball);
    void UpdateLinksToNeighbours();
    // The top row of the board (0 for a one-row board).
    int GetMaxHeight();
    // The next player ball's value index: the level's fixed list first, then the front ball of a
    // random row.
    int GetPlayerBallValue();
    void AllowPlayerSpawn();
    // `startingWith`, then the chain of its links in `direction`.
    BallList GetBalls(Ball* startingWith, Neighbour direction) const;

    // One resolution pass.
    void Refresh();
    bool TargetReachedCheck();
    // Reaches the target at once, the board's highest ball standing in for the target ball: a
    // developer's shortcut through a level. False when the target was reached already or the
    // board is empty.
    bool ReachTargetNow();
    bool VerticalMergeCheck();
    bool HorizontalMergeCheck();
    bool FloatingBallsCheck();
    bool HasFloatingBalls() const;

    // Motion routines; each runs its first step inside the call that starts it and calls
    // `onComplete` after its final pose.
    engine::Routine Shift(std::vector<ShiftTarget> targets, engine::Vec3 shift, engine::Curve curve,
                          float duration, std::function<void()> onComplete);
    engine::Routine VerticalSquash(std::vector<BallList> columns, std::function<void()> onComplete);
    engine::Routine VerticalSquash(BallList column, std::function<void()> onComplete);
    engine::Routine HorizontalSquash(BallList survivors, std::function<void()> onComplete);
    engine::Routine Fall(std::vector<FallHeight> falls, std::function<void()> onComplete);

protected:
    void OnCreate() override;

private:
    // Everything that follows the target ball's arrival: the effect, the log line, the event.
    void ReachTarget(Ball& ball);

    // The resolution's own record of what plays; only its passes write them.
    bool verticalRunning = false;
    bool horizontalRunning = false;
    bool fallingRunning = false;

    struct RowFront {
        int row;
        int column;
        std::size_t listIndex;
        int value;
    };
    // The board's balls drive the resolution only while they are on the board.
    struct BallSubscription {
        engine::Ref<Ball> ball;
        engine::Connection connection;
    };
    std::vector<BallSubscription> ballSubscriptions_;
    // This pass's board as values, in the order of `balls`: the rules' view of it.
    merge_rules::Board board_;
    std::vector<RowFront> frontScratch_;  // the rows' front balls during one value draw

    void LeaveBoard(Ball& ball);
    void PruneDestroyedBalls();
    // The pairs the rules find along `direction` on this pass's board, as each tested ball and
    // its partner, both flashed; every ball the rules marked joins `markedForMerge`.
    std::pair<BallList, BallList> PairUp(Neighbour direction);
    void CompleteVerticalMerge(const BallList& canBeMerged, const BallList& immediateNeighbours,
                               const std::vector<BallList>& columnsToShift);
    void CompleteHorizontalMerge(const BallList& canBeMerged, const BallList& neighbours);
};
