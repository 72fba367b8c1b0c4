/*
 * Checks the hop the player makes while idle: its height, speed, pose and dotted line, and the
 * tuning asset behind them. Most tests load a board through the fixture, which brings the player
 * into the idle state, then step frames and compare the result with the JumpParameters curves.
 * Loading a level works out the hop's speed and top from the board's highest row, so a test that
 * changes speedIncrement does it before LoadLevel. The remaining tests evaluate a CurvedLerp
 * directly and load an idle state asset that lacks its tuning.
 */
#include <vector>

#include <gtest/gtest.h>

#include "player/curved_lerp.h"
#include "player_fixture.h"

namespace {

using player_test::kFrame;
using player_test::PlayerTest;
using player_test::Table;

// One column of `rows` balls: the board's highest row is rows - 1.
Table Column(int rows) {
    return {std::vector<int>(static_cast<std::size_t>(rows), 0)};
}

// The curve's value is held to 0..1 and then used to blend from min to max. This line is -1 + 3t:
// at 0.25 it gives -0.25, held to 0, so 2; at 0.6 it gives 0.8, so 2 + 0.8 × 2 = 3.6; at 1 it
// gives 2, held to 1, so 4.
TEST(CurvedLerp, ShapesTheRangeBetweenMinAndMax) {
    FSM::CurvedLerp lerp;
    lerp.min = 2;
    lerp.max = 4;
    lerp.curve = engine::Curve::Linear(0, -1, 1, 2);  // leaves 0..1 at both ends
    struct Case {
        float time;
        float expected;
    };
    for (const Case c : {Case{0, 2}, Case{0.25f, 2}, Case{0.5f, 3}, Case{0.6f, 3.6f}, Case{1, 4}}) {
        EXPECT_FLOAT_EQ(lerp.Evaluate(c.time), c.expected) << "at " << c.time;
    }
    // Switched off, it answers 1 whatever the time, even though 1 lies outside the 2..4 range set
    // above.
    lerp.enabled = false;
    for (float time : {-0.5f, 0.0f, 0.25f, 1.0f}) EXPECT_EQ(lerp.Evaluate(time), 1) << "at " << time;
}

TEST(IdleStateAsset, WithoutItsTuningItDoesNotLoad) {
    // The types have to be registered before the load, which creates objects from the type names
    // in the JSON.
    player_test::RegisterTypes();
    engine::Assets::SetRoot(MERGESHOT_TEST_DATA_DIR);
    try {
        engine::Assets::Load("player/idle_state_without_tuning.json");
        FAIL() << "loaded";
    } catch (const engine::AssetError& e) {
        // The whole message is compared, with the field name spelled as in the asset, so a change
        // to either has to be made here too.
        EXPECT_STREQ(
            e.what(),
            "player/idle_state_without_tuning.json: field 'jumpParamters' is empty: the hop needs its "
            "tuning asset");
    }
}

TEST_F(PlayerTest, TheHopTopsOutAboveTheHighestRowAndSlowsDownAsTheBoardGrows) {
    FSM::JumpParameters& jump = *player->idleState->jumpParamters;
    jump.speedIncrement = 0.35f;
    struct Case {
        int highestRow;
        float speed;
    };
    // The speeds follow 1 + (2 - highestRow) × speedIncrement. Row 0 gives 1 + 2 × 0.35 = 1.7, row
    // 2 gives 1 whatever the increment, and row 5 gives 1 - 3 × 0.35 = -0.05, a hop that runs
    // backwards.
    const Case cases[] = {{0, 1.7f}, {1, 1.35f}, {2, 1.0f}, {3, 0.65f}, {4, 0.3f}, {5, -0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highestRow);
        LoadLevel(Column(c.highestRow + 1));
        EXPECT_NEAR(jump.speed, c.speed, 1e-6f);
        EXPECT_FLOAT_EQ(jump.jumpCurve.max, static_cast<float>(c.highestRow) + 1.2f);
        // Half way through the clock's cycle is the top of the hop, so a new ball starts at its
        // highest point.
        EXPECT_EQ(player->idleState->hopClock(), 0.5f);
        Frames(1);
        // The clock advances by frame time × speed: on the lowest board, 0.5 + 1.7/60, or about
        // 0.528.
        EXPECT_NEAR(player->idleState->hopClock(), 0.5f + kFrame * c.speed, 1e-6f);
    }
}

// Behind a menu the player does not update (the scene switches it off outside gameplay), so what
// its entry sets is what the player sees: the new board's hop pose and a line that fades.
TEST_F(PlayerTest, BehindTheMenuANewBallStandsInTheNewBoardsPose) {
    // Switched off before the load, so no Update of the player can set the pose checked below;
    // entering the idle state has to do it.
    player->SetEnabled(false);
    LoadLevel(Column(1));
    Frames(30);
    EXPECT_FLOAT_EQ(Position().y, 1.2f);
    const std::vector<std::shared_ptr<engine::Material>>& dots = player->trajectory.materials;
    ASSERT_EQ(dots.size(), player->trajectory.waypoints.size()) << "the first line fades before any hop";
    ASSERT_GE(dots.size(), 2u);
    EXPECT_LT(dots.back()->GetColor("_BaseColor").a, 0.5f);

    // The winning shot hid the player; the next, taller board loads behind the menu.
    player->gameObject().SetActive(false);
    LoadLevel(Column(5));
    Frames(30);
    // Five balls make row 4 the highest, and 4 + 1.2 = 5.2.
    EXPECT_FLOAT_EQ(Position().y, 5.2f) << "the new board's top, not the last one's";
    const FSM::JumpParameters& jump = *player->idleState->jumpParamters;
    const float phase = player->idleState->Phase();
    const float h = jump.horizontalSquishCurve.Evaluate(phase);
    EXPECT_EQ(player->transform().localScale(), engine::Vec3(h, jump.verticalSquishCurve.Evaluate(phase), h));
    EXPECT_FLOAT_EQ(player->ball()->transform().localPosition().y, jump.verticalOffsetCurve.Evaluate(phase));
    // The line hangs from the ball, not from the player: the two differ by the vertical offset
    // curve.
    EXPECT_EQ(player->trajectory.container->transform().position(), player->ball()->transform().position());

    player->SetEnabled(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Position().y, 5.2f) << "the hop goes on from there";
}

// A disabled curve evaluates to 1, not 0, so the player stands at height 1, unscaled, and the ball
// is also lifted by 1 inside it.
TEST_F(PlayerTest, DisabledCurvesHoldTheBallAtOne) {
    FSM::JumpParameters& jump = *player->idleState->jumpParamters;
    for (FSM::CurvedLerp* lerp :
         {&jump.jumpCurve, &jump.horizontalSquishCurve, &jump.verticalSquishCurve, &jump.verticalOffsetCurve})
        lerp->enabled = false;
    LoadLevel(Column(3));
    Frames(10);
    EXPECT_EQ(Position(), engine::Vec3(0, 1, 0));
    EXPECT_EQ(player->transform().localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(player->ball()->transform().localPosition(), engine::Vec3(0, 1, 0));
}

TEST_F(PlayerTest, TheHopSquashesOnTheGroundAndStretchesInTheAir) {
    LoadLevel(Column(2));
    const FSM::JumpParameters& jump = *player->idleState->jumpParamters;
    float lowest = 100;
    float flattest = 1;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        const engine::Vec3 scale = player->transform().localScale();
        EXPECT_EQ(scale.x, scale.z);
        EXPECT_GE(Position().y, jump.jumpCurve.min);
        EXPECT_LE(Position().y, jump.jumpCurve.max);
        // Keeps the height scale of the lowest frame, not the smallest scale of the run, so a
        // squash at another point of the hop would not pass.
        if (Position().y < lowest) {
            lowest = Position().y;
            flattest = scale.y;
        }
    }
    EXPECT_LT(lowest, 0.1f) << "the hop comes down to the ground";
    EXPECT_LT(flattest, 0.9f) << "and squashes there";
}

TEST_F(PlayerTest, ABackwardOrStillHopFollowsItsSpeed) {
    FSM::JumpParameters& jump = *player->idleState->jumpParamters;
    jump.speedIncrement = 0.35f;
    LoadLevel(Column(6));  // speed -0.05: the clock runs backwards through 0
    // 660 frames are 11 seconds; at -0.05 a second the clock goes from 0.5 to -0.05. The tolerance
    // allows for the rounding of 660 additions.
    Frames(660);
    EXPECT_NEAR(player->idleState->hopClock(), 0.5f - 11 * 0.05f, 1e-4f);
    // The phase keeps the clock's sign below zero instead of wrapping round to the end of the
    // cycle.
    EXPECT_LT(player->idleState->Phase(), 0);

    jump.speedIncrement = 0.5f;
    // Row 4 is the highest, so the speed is 1 + (2 - 4) × 0.5, exactly 0. The checks below can
    // therefore ask for exact equality.
    LoadLevel(Column(5));  // speed 0
    Frames(1);
    const engine::Vec3 standing = Position();
    Frames(30);
    EXPECT_EQ(Position(), standing);
    EXPECT_EQ(player->idleState->hopClock(), 0.5f);
}

TEST_F(PlayerTest, TheDottedLineShowsWhileTheBallHopsAndFollowsIt) {
    LoadLevel(Column(3));
    engine::SceneObject& line = *player->trajectory.container;
    EXPECT_TRUE(line.activeSelf());
    Frames(15);
    EXPECT_EQ(line.transform().position(), player->ball()->transform().position());
    ShootFrom(1);
    EXPECT_FALSE(line.activeSelf());
}

}  // namespace
