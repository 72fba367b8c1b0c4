/*
 * Follows a manager's start-up: actions queued before it exists are held in a static list and run
 * on its first frame, right after the line that announces it. The flag, the list and the cached
 * instance belong to the type argument and not to an object, so they outlive any one scene object.
 * The tests count on that static state being fresh when they begin.
 */
#include "foundation/manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/scene.h"

using Pavoran::Manager::Manager;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60;

// Passing itself as the type argument gives Board its own set of static state. TypeName supplies
// the name in the log line.
class Board : public Manager<Board> {
public:
    static constexpr const char* TypeName = "Board";
};

class StateMachineBase : public Manager<StateMachineBase> {
public:
    static constexpr const char* TypeName = "StateMachineBase";
};
// Adds no state or name of its own: it shares everything with Manager<StateMachineBase>.
class StateMachine : public StateMachineBase {};

void LogLine(const char* text) {
    engine::Log::Info(text);
}

TEST(Manager, QueuedActionsRunOnStartAfterTheInitializedLineInQueueOrder) {
    engine::Log::Capture log;
    bool initializedInsideA = false;
    Board::ExecuteAfterInitialization([&] {
        // Records the flag from inside the action, to show that it is already set when queued
        // actions run.
        initializedInsideA = Board::Initialized;
        LogLine("A");
    });
    Board::ExecuteAfterInitialization([] { LogLine("B"); });

    engine::Scene scene;
    scene.CreateObject("Board").AddComponent<Board>();
    EXPECT_TRUE(log.lines().empty()) << "nothing runs before the manager's first frame";
    EXPECT_FALSE(Board::Initialized);

    scene.Step(kFrame);
    EXPECT_THAT(log.texts(), ElementsAre("Board initialized", "A", "B"));
    EXPECT_TRUE(initializedInsideA);
    EXPECT_TRUE(Board::Initialized);
}

TEST(Manager, ActionQueuedAfterStartRunsAtOnceAndIsNotReplayedByASecondInit) {
    engine::Scene scene;
    Board& board = scene.CreateObject("Board").AddComponent<Board>();
    Board::ExecuteAfterInitialization([] { LogLine("A"); });
    Board::ExecuteAfterInitialization({});  // an empty action contributes nothing
    scene.Step(kFrame);

    engine::Log::Capture log;
    Board::ExecuteAfterInitialization([] { LogLine("C"); });
    // The manager has started, so C ran during the call itself. It was not stored either, which is
    // why the second Init below does not repeat it.
    EXPECT_THAT(log.texts(), ElementsAre("C"));
    Board::ExecuteAfterInitialization({});

    log.Clear();
    // Running the list does not empty it, so a second Init logs the line again and replays A.
    board.Init();
    EXPECT_THAT(log.texts(), ElementsAre("Board initialized", "A"));
}

TEST(Manager, OnInitializedHoldsTheBuiltInActionOnceAndFirst) {
    EXPECT_EQ(Board::OnInitialized().Count(), 1u);
    // Reading the list adds the built-in action when it is missing. The second read must not add
    // another.
    EXPECT_EQ(Board::OnInitialized().Count(), 1u);

    Board::ExecuteAfterInitialization([] { LogLine("queued"); });
    EXPECT_EQ(Board::OnInitialized().Count(), 2u);

    engine::Log::Capture log;
    // Raising the list directly, with no manager in a scene, still sets the flag, because the
    // built-in action does that work.
    Board::OnInitialized().Raise();
    EXPECT_THAT(log.texts(), ElementsAre("Board initialized", "queued"));
    EXPECT_TRUE(Board::Initialized);

    // Replacing the list drops what was queued; the next read puts the built-in action back.
    Board::OnInitialized() = engine::Event<>();
    EXPECT_EQ(Board::OnInitialized().Count(), 1u);
}

TEST(Manager, InstanceIsLookedUpAgainOnceTheCachedManagerIsGone) {
    engine::Scene scene;
    EXPECT_EQ(Board::Instance(), nullptr);

    Board& first = scene.CreateObject("First").AddComponent<Board>();
    // The earlier lookup found nothing. Had that null been remembered, this manager would not be
    // found.
    EXPECT_EQ(Board::Instance(), &first) << "a miss is not cached";
    scene.Step(kFrame);

    // The cache outlives deactivation: only a destroyed manager is looked up again.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Board::Instance(), &first);

    scene.DestroyImmediate(first.gameObject());
    Board& second = scene.CreateObject("Second").AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), &second);
    EXPECT_EQ(Board::Instance()->name(), "Second");
    EXPECT_TRUE(Board::Initialized) << "the flag belongs to the type, not to the object";
}

TEST(Manager, InstanceSkipsInactiveManagers) {
    engine::Scene scene;
    Board& hidden = scene.CreateObject("Hidden").AddComponent<Board>();
    // Deactivated before the first lookup, so it never gets into the cache. A manager that is
    // cached first would still be returned.
    hidden.gameObject().SetActive(false);
    Board& shown = scene.CreateObject("Shown").AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), &shown);
}

TEST(Manager, AbstractBaseFindsTheDerivedManagerAndLogsItsOwnName) {
    engine::Log::Capture log;
    engine::Scene scene;
    StateMachine& machine = scene.CreateObject("States").AddComponent<StateMachine>();
    // The lookup goes through the base type but has to find the derived component.
    EXPECT_EQ(StateMachineBase::Instance(), &machine);

    scene.Step(kFrame);
    EXPECT_THAT(log.texts(), ElementsAre("StateMachineBase initialized"));
    EXPECT_TRUE(Manager<StateMachineBase>::Initialized);
    EXPECT_FALSE(Manager<Board>::Initialized) << "each type argument keeps its own state";
    EXPECT_EQ(Board::Instance(), nullptr);
}

}  // namespace
