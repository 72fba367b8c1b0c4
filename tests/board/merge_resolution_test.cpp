/*
 * Plays small boards on a real scene and checks how the spawner resolves them: vertical merges
 * before horizontal ones, falls in between, and one spawn allowed once nothing is left to do. A
 * chain starts either with Refresh, which runs a pass at once, or with a merging hit, which raises
 * the ball at once but holds its pass back until the squash is over. Reaching the target is
 * reported once per level, and the pass that finds it allows no spawn. The last tests load a level
 * while the old one is still merging.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "chain_cases.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "support/less_motion.h"

namespace board_test {
namespace {

// Runs the shared table of cases through real frames and events, so a case added there is played
// here as well.
class MergeChain : public BoardTest, public ::testing::WithParamInterface<ChainCase> {};

// One pass started on the board as authored, then the whole chain until it settles.
TEST_P(MergeChain, SettlesToTheExpectedBoardAndAllowsOneSpawn) {
    const ChainCase& c = GetParam();
    LoadLevel(c.table);
    spawner->Refresh();
    Settle();
    // FourTwoTwo, for example, starts as 4, 2, 2 from the bottom: the twos make a 4 on row 1,
    // which then merges into the 4 below. That leaves one 8 after two merges.
    EXPECT_EQ(Board(), c.settled);
    EXPECT_EQ(merges, c.merges);
    EXPECT_EQ(spawnsAllowed, 1) << "the board settles once, after the last step of the chain";
    EXPECT_TRUE(spawner->IsSettled());
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Board, MergeChain, ::testing::ValuesIn(kChainCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardTest, FourTwosShiftTheUpperHalfOfEachPairDownOneCell) {
    LoadLevel({{0, 0, 0, 0}});
    BoardValues afterFirstMerge;
    // The event comes once per round of merges, not per pair: four twos raise it twice. At the
    // second the 8 is not made yet, so the board still shows what the first round left. The
    // fixture's counter, connected earlier, has to run before this callback for merges to read 2.
    engine::Connection snapshot = Spawner::MergeEvent.Connect([&] {
        if (merges == 2) afterFirstMerge = Board();
    });
    spawner->Refresh();
    // No frame has passed yet: Refresh itself starts the merge.
    EXPECT_TRUE(spawner->IsMergingVertically());
    Settle();
    snapshot.Disconnect();

    EXPECT_EQ(afterFirstMerge, (BoardValues{{{0, 0}, 4}, {{0, 1}, 4}}));
    // Row 3 sat above both pairs and was listed twice; it still came down one cell only.
    Ball& a = Named("Ball [A]");
    Ball& b = Named("Ball [B]");
    Ball& c = Named("Ball [C]");
    Ball& d = Named("Ball [D]");
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_EQ(a.index, 2);
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_FALSE(c.gameObject().activeSelf());
    EXPECT_FALSE(d.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(b.transform().position().y, 0);
    // D slid one cell, from row 3 onto C at row 2, and was switched off there, so it stays at
    // height 2 while C moves on down.
    EXPECT_FLOAT_EQ(d.transform().position().y, 2);
    EXPECT_FLOAT_EQ(c.transform().position().y, 0) << "row 2 came down to row 1, then merged into row 0";
    EXPECT_LE(b.transform().localScale().x, 0.8f) << "the upper partner shrinks as it slides";
    EXPECT_GE(b.transform().localScale().x, 0.75f);
    EXPECT_FLOAT_EQ(a.transform().localScale().x, 1) << "the survivor keeps its size";
    EXPECT_THAT(spawner->balls, ::testing::ElementsAre(engine::Ref<Ball>(&a)));
}

TEST_F(BoardTest, BallAboveAHorizontalMergeFallsWhileTheSquashPlays) {
    LoadLevel({{0, 3}, {0}});
    // Held by reference so that the last check can tell that this same ball landed, not merely one
    // of equal value.
    Ball& sixteen = *At(0, 1);
    spawner->Refresh();
    ASSERT_TRUE(spawner->IsMergingHorizontally());

    bool fellDuringSquash = false;
    for (int frame = 0; frame < 120 && spawner->IsMergingHorizontally(); ++frame) {
        Frames(1);
        // Being marked as falling is not enough; the ball must have left height 1 in a frame that
        // began with the horizontal merge still running.
        if (spawner->IsFalling() && sixteen.transform().position().y < 1) fellDuringSquash = true;
    }
    EXPECT_TRUE(fellDuringSquash);
    Settle();
    EXPECT_EQ(At(0, 0), &sixteen);
}

TEST_F(BoardTest, MergingHitRaisesTheBallAndResolvesOnlyAfterItsSquash) {
    LoadLevel({{0}, {1}});
    Ball& hit = *At(0, 0);
    hit.OnCollision(true);
    // The value goes up inside the call, from 2 to 4. The pass that pairs it with the 4 beside it
    // comes later.
    EXPECT_EQ(hit.index, 1);
    // Six frames are 0.1 s, half of the squash, so no merge may have been counted and both balls
    // must still be there.
    Frames(6);  // the hit's squash lasts 0.2 s
    EXPECT_EQ(merges, 0);
    EXPECT_EQ(Board().size(), 2u);
    Settle();
    EXPECT_EQ(Board(), (BoardValues{{{1, 0}, 8}}));
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(spawnsAllowed, 1);
}

TEST_F(BoardTest, HitThatDoesNotMergeLeavesTheBoardAlone) {
    // Column 0 holds a ready pair of twos. Any pass would merge it, so an unchanged board shows
    // that the hit started none.
    LoadLevel({{0, 0}, {1}});
    const BoardValues before = Board();
    At(1, 0)->OnCollision(false);
    Settle();
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(merges + spawnsAllowed, 0);
    EXPECT_TRUE(spawner->IsSettled());
}

TEST_F(BoardTest, TargetOnTheAuthoredBoardIsReportedByTheFirstPassAfterAHit) {
    // Index 10 is 2048, on the board from the start. The hit turns the 2 beside it into a 4, which
    // merges with nothing, so the report comes from a pass without any merge.
    LoadLevel({{10}, {0}}, 10);
    Frames(3);
    EXPECT_TRUE(targetsReached.empty()) << "spawning reports nothing";

    engine::Log::Capture log;
    At(1, 0)->OnCollision(true);
    Settle();
    ASSERT_EQ(targetsReached.size(), 1u);
    EXPECT_EQ(targetsReached[0], At(0, 0));
    EXPECT_EQ(spawnsAllowed, 0);
    // Exactly one line: anything else logged while the board settles fails the test too.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Target reached 2048");
    EXPECT_EQ(log.lines()[0].context, At(0, 0));
}

TEST_F(BoardTest, TargetFoundByTheLastPassOfAChainEndsItWithoutASpawn) {
    // Target 2 is the value 8, absent until the two fours merge, so only a pass after that merge
    // can find it.
    LoadLevel({{1, 0}}, 2);
    At(0, 1)->OnCollision(true);  // 2 becomes 4 on top of a 4
    Settle();
    EXPECT_EQ(Board(), (BoardValues{{{0, 0}, 8}}));
    ASSERT_EQ(targetsReached.size(), 1u);
    EXPECT_EQ(targetsReached[0], At(0, 0));
    EXPECT_EQ(spawnsAllowed, 0);
    EXPECT_TRUE(spawner->targetReached);
}

TEST_F(BoardTest, AfterTheTargetLaterPassesGoOnResolving) {
    // The merge inside the horizontal completion makes the target; the 16 above the removed
    // ball only starts to drop in the pass of the squash's completion.
    LoadLevel({{0, 3}, {0}}, 1);
    spawner->Refresh();
    // Stepping one frame at a time stops right after the report, while the squash is still
    // playing. Settling here would run past the state checked next.
    for (int frame = 0; frame < 60 && targetsReached.empty(); ++frame) Frames(1);
    ASSERT_EQ(targetsReached.size(), 1u);
    EXPECT_FALSE(spawner->IsFalling()) << "the pass that found the target started nothing";
    EXPECT_TRUE(spawner->IsMergingHorizontally());

    Settle();
    EXPECT_EQ(Board(), (BoardValues{{{0, 0}, 16}, {{1, 0}, 4}}));
    EXPECT_EQ(targetsReached.size(), 1u) << "reported once per level";
    // The report held back the spawn of its own pass only; the later pass that finds the board at
    // rest still allows one.
    EXPECT_EQ(spawnsAllowed, 1);
}

TEST_F(BoardTest, TargetEffectFacesTheMainCamera) {
    spawner->targetReachedParticles = engine::Template::Load("templates/effects/target_reached.json");
    engine::SceneObject& view = scene.CreateObject("Camera");
    // The camera must be in place before the merge, since the effect takes its direction from the
    // main camera when it appears.
    view.AddComponent<engine::Camera>().isMain = true;
    view.transform().SetPosition({0, 6, -8});
    view.transform().SetLocalEulerAngles({30, 10, 0});
    LoadLevel({{0, 0}}, 1);
    spawner->Refresh();
    Settle();

    engine::SceneObject* effect = scene.FindObject("TargetReachedEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), At(0, 0)->transform().position());
    // The effect looks against the camera's forward direction, back towards the viewer, and shares
    // its up direction.
    const engine::Quat facing = engine::LookRotation(-view.transform().forward(), view.transform().up());
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(effect->transform().rotation(), facing)), 1, 1e-5);
}

TEST_F(BoardTest, WithLessMotionTheTargetIsReachedWithoutItsBurst) {
    // A named local lives until the test ends, so it covers the load and the whole chain.
    const LessMotion lessMotion;
    // The template is set, so a missing effect cannot be put down to having nothing to create.
    spawner->targetReachedParticles = engine::Template::Load("templates/effects/target_reached.json");
    LoadLevel({{0, 0}}, 1);
    spawner->Refresh();
    Settle();
    EXPECT_EQ(targetsReached.size(), 1u) << "the win is the same";
    EXPECT_EQ(scene.FindObject("TargetReachedEffect"), nullptr);
    EXPECT_FALSE(spawner->targetReachedEffect);
}

enum class OldLevel { DestroyedFirst, KeptAlive };
// GoogleTest finds this by its name and uses it to print the parameter in failure messages.
void PrintTo(OldLevel old, std::ostream* os) {
    *os << (old == OldLevel::DestroyedFirst ? "destroyed" : "kept");
}

class LevelLoadMidChain : public BoardTest, public ::testing::WithParamInterface<OldLevel> {};

TEST_P(LevelLoadMidChain, NewBoardStartsWithNothingRunningAndTheOldOneStaysStill) {
    Level& old = LoadLevel({{0, 0}, {1}}, 9, "Old");
    // A copy, because loading the next level replaces the spawner's own list. Balls are listed
    // column by column from the bottom: 0 and 1 are the pair, 2 is the ball in column 1.
    std::vector<engine::Ref<Ball>> oldBalls = spawner->balls;
    oldBalls[2]->OnCollision(true);  // its squash and PromotedEvent are still to come
    spawner->Refresh();              // the vertical merge starts
    Frames(3);
    ASSERT_TRUE(spawner->IsMergingVertically());
    // Three frames are 0.05 s of a 0.15 s merge, so the upper ball is caught partway. If its level
    // is kept it must stay at just this height, neither finishing the slide nor going back.
    const float upperHeight = oldBalls[1]->transform().position().y;

    if (GetParam() == OldLevel::DestroyedFirst) scene.DestroyImmediate(old.gameObject());
    LoadLevel({{0, 0}}, 9, "New");
    EXPECT_TRUE(spawner->IsSettled());
    ASSERT_EQ(spawner->balls.size(), 2u);
    // The old level's merge may already be counted, so later counts are taken relative to this
    // one.
    const int mergesAtLoad = merges;

    // One second outlasts both the merge and the squash left pending. The new board holds a pair
    // of twos that nobody has refreshed, so a leftover callback running a pass would merge it and
    // be counted.
    Frames(60);
    EXPECT_EQ(merges, mergesAtLoad) << "no old routine or event ran a pass on the new board";
    EXPECT_EQ(spawnsAllowed, 0);
    // Only here do the old balls still exist; in the other case their level was destroyed and they
    // must not be read.
    if (GetParam() == OldLevel::KeptAlive) {
        EXPECT_FLOAT_EQ(oldBalls[1]->transform().position().y, upperHeight);
        EXPECT_EQ(oldBalls[0]->index, 0) << "the old merge never completed";
    }

    // The new level has to work as well as keep still: its first real pass merges the pair and
    // allows one spawn.
    spawner->Refresh();
    Settle();
    EXPECT_EQ(Board(), (BoardValues{{{0, 0}, 4}}));
    EXPECT_EQ(merges, mergesAtLoad + 1);
    EXPECT_EQ(spawnsAllowed, 1);
}

INSTANTIATE_TEST_SUITE_P(Board, LevelLoadMidChain,
                         ::testing::Values(OldLevel::DestroyedFirst, OldLevel::KeptAlive),
                         [](const auto& test) {
                             return test.param == OldLevel::DestroyedFirst ? "OldLevelDestroyedFirst"
                                                                           : "OldLevelKeptAlive";
                         });

}  // namespace
}  // namespace board_test
