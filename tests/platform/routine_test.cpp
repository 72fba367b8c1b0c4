/*
 * Drives coroutines started through a component and checks in which frame, and at which point of
 * it, their steps run. Small coroutines append to a journal or set a flag by reference; a test
 * starts them, advances the scene and compares what was written. Further tests cover stopping,
 * errors, loss of the owner and heap use. The macro has to stand before the include that follows,
 * since a header sees only macros defined above it.
 */
#define MERGESHOT_DEFINE_COUNTING_ALLOCATOR
#include "support/counting_allocator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Journal = std::vector<std::string>;

class Host : public Component {};

// Notes each Update, so a journal shows where routine steps fall in the frame.
class UpdateNoter : public Component {
public:
    explicit UpdateNoter(Journal& journal) : journal_(journal) {}

protected:
    void Update() override { journal_.push_back(name() + ":Update"); }
    void LateUpdate() override { journal_.push_back(name() + ":LateUpdate"); }

private:
    Journal& journal_;
};

// Notes "<name>1", "<name>2"... one step per frame, `steps` steps in all.
Routine Steps(Journal& journal, std::string name, int steps) {
    // `name` is taken by value, so the coroutine frame holds its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    for (int i = 1; i <= steps; ++i) {
        journal.push_back(name + std::to_string(i));
        // No wait follows the last step, so the routine ends in the frame of its last entry: with
        // `steps` 3 it suspends twice and is over after two frames.
        if (i < steps) co_await NextFrame();
    }
}

// Records its own destruction, to show that a stopped routine's frame is freed.
struct Guard {
    explicit Guard(bool& destroyed) : destroyed_(destroyed) {}
    ~Guard() { destroyed_ = true; }
    bool& destroyed_;
};

Routine Forever(bool& destroyed) {
    // Lives in the coroutine frame. The loop below has no exit, so the flag turns true only when
    // the suspended frame is destroyed from outside.
    Guard guard(destroyed);
    for (;;) co_await NextFrame();
}

class Routines : public ::testing::Test {
protected:
    // The time scale is global and outlives the scene, so a scaled test would change the timing of
    // the next one.
    void TearDown() override { Time::SetTimeScale(1); }

    Journal Take() { return std::exchange(journal, {}); }

    Scene scene;
    Journal journal;
    SceneObject& object = scene.CreateObject("host");
    Host& host = object.AddComponent<Host>();
};

// StartRoutine runs the body up to its first wait before it returns, which is why r1 appears
// without a frame. Later steps fall between Update and LateUpdate, and after r3 in the second
// frame nothing is left running.
TEST_F(Routines, FirstStepRunsInsideStartAndTheNextAfterEveryUpdate) {
    scene.CreateObject("later").AddComponent<UpdateNoter>(journal);
    scene.Step(kFrame);
    Take();

    host.StartRoutine(Steps(journal, "r", 3));
    EXPECT_THAT(Take(), ElementsAre("r1"));

    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("later:Update", "r2", "later:LateUpdate"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("later:Update", "r3", "later:LateUpdate"));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(Routines, ARoutineStartedDuringTheFrameWaitsForTheNextFrame) {
    struct Starter : Component {
        Journal* journal = nullptr;
        bool started = false;
        void Update() override {
            // The exchange lets this start one routine in total. Its first step runs here, inside
            // Update, and the routine phase later in the same frame must not run the second.
            if (!std::exchange(started, true)) StartRoutine(Steps(*journal, "fromUpdate", 2));
        }
    };
    Starter& starter = scene.CreateObject("starter").AddComponent<Starter>();
    starter.journal = &journal;

    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("fromUpdate1"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("fromUpdate2"));
}

Routine StartsAnother(Journal& journal, Component& owner) {
    co_await NextFrame();
    journal.push_back("outer");
    owner.StartRoutine(Steps(journal, "inner", 2));
}

// `outer` wakes first and starts `inner`, whose first step runs on the spot, ahead of sibling2.
// `inner` then queues behind the sibling, so the next frame gives sibling3 before inner2.
TEST_F(Routines, ARoutineStartedInTheRoutinePhaseTakesItsSecondStepNextFrame) {
    host.StartRoutine(StartsAnother(journal, host));
    host.StartRoutine(Steps(journal, "sibling", 3));
    Take();

    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("outer", "inner1", "sibling2"));
    scene.Step(kFrame);
    EXPECT_THAT(Take(), ElementsAre("sibling3", "inner2"));
}

struct WaitCase {
    float timeScale;
    // The wait of 0.5 s divided by the game time of one frame: at scale 2 a frame is worth 1/30 s,
    // giving 15; at scale 0.5 it is worth 1/120 s, giving 60.
    int framesToWake;
};

class WaitSecondsAtFrameRate : public Routines, public ::testing::WithParamInterface<WaitCase> {};

Routine WaitThenMark(float seconds, bool& woke) {
    co_await WaitSeconds(seconds);
    woke = true;
}

TEST_P(WaitSecondsAtFrameRate, ResumesOnTheFrameWhoseGameTimeReachesTheEnd) {
    Time::SetTimeScale(GetParam().timeScale);
    scene.Run(7, kFrame);  // start from some time other than zero
    bool woke = false;
    host.StartRoutine(WaitThenMark(0.5f, woke));

    scene.Run(GetParam().framesToWake - 1, kFrame);
    EXPECT_FALSE(woke);
    scene.Step(kFrame);
    EXPECT_TRUE(woke);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitSecondsAtFrameRate,
                         ::testing::Values(WaitCase{1.0f, 30}, WaitCase{2.0f, 15}, WaitCase{0.5f, 60}));

TEST_F(Routines, WaitOfZeroSecondsStillWaitsOneFrame) {
    bool woke = false;
    host.StartRoutine(WaitThenMark(0, woke));
    EXPECT_FALSE(woke);
    scene.Step(kFrame);
    EXPECT_TRUE(woke);
}

Routine Inner(Journal& journal) {
    journal.push_back("inner-a");
    co_await NextFrame();
    journal.push_back("inner-b");
    co_await WaitSeconds(2 * kFrame);
    journal.push_back("inner-c");
}

Routine Outer(Journal& journal) {
    journal.push_back("outer-begin");
    co_await Inner(journal);
    journal.push_back("outer-middle");
    co_await Inner(journal);
    journal.push_back("outer-end");
}

// The first inner-a comes from StartRoutine itself. Frame 1 gives inner-b, frame 2 nothing because
// the wait lasts two frames, and frame 3 gives inner-c, after which the caller goes on in the same
// frame up to the next inner-a. Frames 4 to 6 repeat the pattern, so seven journals are compared.
TEST_F(Routines, AnAwaitedRoutineRunsInsideItsCaller) {
    RoutineHandle handle = host.StartRoutine(Outer(journal));
    std::vector<Journal> frames{Take()};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(scene.routines().RunningCount(), 1u) << "one routine, however deep";
        scene.Step(kFrame);
        frames.push_back(Take());
    }

    EXPECT_THAT(frames, ElementsAre(ElementsAre("outer-begin", "inner-a"), ElementsAre("inner-b"), IsEmpty(),
                                    ElementsAre("inner-c", "outer-middle", "inner-a"), ElementsAre("inner-b"),
                                    IsEmpty(), ElementsAre("inner-c", "outer-end")));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, StopAllRoutinesStopsOnlyThatComponentsRoutines) {
    Host& other = scene.CreateObject("other").AddComponent<Host>();
    bool mineA = false, mineB = false, theirs = false;
    host.StartRoutine(Forever(mineA));
    host.StartRoutine(Forever(mineB));
    other.StartRoutine(Forever(theirs));

    host.StopAllRoutines();

    EXPECT_TRUE(mineA && mineB) << "a stopped routine's frame is freed at once";
    EXPECT_FALSE(theirs);
    EXPECT_FALSE(scene.routines().HasRoutines(&host));
    EXPECT_TRUE(scene.routines().HasRoutines(&other));
}

TEST_F(Routines, StopRoutineStopsOneRoutineAndIgnoresAStaleHandle) {
    bool firstGone = false, secondGone = false, thirdGone = false;
    RoutineHandle first = host.StartRoutine(Forever(firstGone));
    RoutineHandle second = host.StartRoutine(Forever(secondGone));

    host.StopRoutine(first);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());

    RoutineHandle third = host.StartRoutine(Forever(thirdGone));  // may reuse the first one's record
    // `first` has already ended. Even if `third` now sits in the same record, the old handle must
    // not match it, or this call would stop the wrong routine.
    host.StopRoutine(first);
    EXPECT_FALSE(thirdGone);
    EXPECT_TRUE(third.IsRunning());
    EXPECT_FALSE(secondGone);
}

Routine StopsItself(Journal& journal, Component& owner) {
    journal.push_back("step1");
    co_await NextFrame();
    // The body is still executing here, and destroying a coroutine that is not suspended is
    // undefined behaviour, so the frame has to survive until the next wait. That wait must then
    // not be resumed.
    owner.StopAllRoutines();
    co_await NextFrame();
    journal.push_back("after stop");
}

Routine DeactivatesItsObject(Journal& journal, Component& owner) {
    co_await NextFrame();
    owner.gameObject().SetActive(false);
    co_await NextFrame();
    journal.push_back("after deactivation");
}

Routine DestroysItsObject(Journal& journal, Component& owner) {
    co_await NextFrame();
    // `owner` and its object are gone after this call; the lines below use only `journal`.
    DestroyImmediate(&owner.gameObject());
    co_await NextFrame();
    journal.push_back("after destruction");
}

TEST_F(Routines, ARoutineCanEndItselfThroughItsOwner) {
    RoutineHandle stopped = host.StartRoutine(StopsItself(journal, host));
    scene.Run(3, kFrame);
    EXPECT_FALSE(stopped.IsRunning());

    host.StartRoutine(DeactivatesItsObject(journal, host));
    scene.Run(2, kFrame);
    // Deactivation ends a routine rather than pausing it, so making the object active again must
    // not bring it back.
    object.SetActive(true);
    scene.Run(2, kFrame);

    Ref<SceneObject> second(scene.CreateObject("second"));
    Host& secondHost = second->AddComponent<Host>();
    secondHost.StartRoutine(DestroysItsObject(journal, secondHost));
    scene.Run(3, kFrame);
    EXPECT_FALSE(second);

    EXPECT_THAT(journal, ElementsAre("step1"));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

Routine Throws(Journal& journal) {
    journal.push_back("before");
    co_await NextFrame();
    throw std::runtime_error("bad step");
}

Routine AwaitsAThrower(Journal& journal, bool& destroyed) {
    Guard guard(destroyed);
    // The exception leaves Throws through this await and unwinds this frame too, which destroys
    // `guard` and skips the last line.
    co_await Throws(journal);
    journal.push_back("not reached");
}

TEST_F(Routines, AnErrorInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    Log::Capture log;
    bool nestedDestroyed = false, bystanderDestroyed = false;
    RoutineHandle thrower = host.StartRoutine(Throws(journal));
    RoutineHandle nested = host.StartRoutine(AwaitsAThrower(journal, nestedDestroyed));
    RoutineHandle bystander = host.StartRoutine(Forever(bystanderDestroyed));

    scene.Run(2, kFrame);

    EXPECT_THAT(journal, ElementsAre("before", "before"));
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    EXPECT_TRUE(nestedDestroyed);
    EXPECT_TRUE(bystander.IsRunning());
    // One line per failed routine: the nested error is reported once, not again for each coroutine
    // it passes through.
    ASSERT_EQ(log.lines().size(), 2u);
    for (const Log::Line& line : log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_EQ(line.text, "A routine stopped on an error: bad step");
        EXPECT_EQ(line.context, &host);
    }
}

TEST_F(Routines, DestroyingTheOwnerOrTheSceneFreesRunningRoutines) {
    bool ownerRoutineGone = false, sceneRoutineGone = false;
    host.StartRoutine(Forever(ownerRoutineGone));
    Destroy(&host);
    scene.Step(kFrame);
    EXPECT_TRUE(ownerRoutineGone);

    {
        Scene other;
        other.CreateObject("o").AddComponent<Host>().StartRoutine(Forever(sceneRoutineGone));
        other.Step(kFrame);
    }
    EXPECT_TRUE(sceneRoutineGone);
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine) {
    Log::Capture log;
    object.SetActive(false);

    // Steps only creates the coroutine here. The empty journal shows that its body does not begin
    // until StartRoutine accepts it.
    RoutineHandle handle = host.StartRoutine(Steps(journal, "r", 2));
    scene.Step(kFrame);

    EXPECT_FALSE(handle.IsRunning());
    EXPECT_THAT(journal, IsEmpty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
}

Routine Counts(int& steps) {
    for (int i = 0; i < 3; ++i) {
        ++steps;
        co_await NextFrame();
    }
    // Adds a timed wait to the three frame waits. Steps come at the start and in frames 1, 2 and
    // 4, so the six frames of a batch leave two to spare.
    co_await WaitSeconds(kFrame);
    ++steps;
}

TEST_F(Routines, StartingAndRunningRoutinesAllocatesNothingOnceWarm) {
    constexpr int kRoutines = 16;
    int steps = 0;
    auto runBatch = [&] {
        for (int i = 0; i < kRoutines; ++i) host.StartRoutine(Counts(steps));
        scene.Run(6, kFrame);
    };
    runBatch();  // grows the frame pool and the scheduler's lists
    ASSERT_EQ(steps, 4 * kRoutines);
    ASSERT_EQ(scene.routines().RunningCount(), 0u);

    test_support::AllocationWatch watch;
    runBatch();

    EXPECT_EQ(watch.count(), 0u);
    // Shows that the second batch really ran, 64 steps on top of the first 64, so the zero count
    // is not that of an idle scheduler.
    EXPECT_EQ(steps, 8 * kRoutines);
}

}  // namespace
