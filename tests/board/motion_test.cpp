/*
 * Checks how things move: first the pose a squash gives the visual for a given interpolator, then
 * the spawner's shift, fall and squash routines on loose balls. The parameterised pose tests call
 * SetInterpolator without stepping a frame. The routine tests hand a routine to StartRoutine, step
 * 1/60 s frames to a chosen moment where the motion takes time, compare the transforms with worked
 * values, and check that the completion callback has fired by the end.
 */
#include <gtest/gtest.h>

#include "board/squash.h"
#include "board_fixture.h"
#include "platform/transform.h"

namespace board_test {
namespace {

void ExpectVec(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

struct PoseCase {
    const char* name;
    std::function<void(Squash&)> apply;
    engine::Vec3 position;
    engine::Vec3 scale;
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

class SquashPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(SquashPose, MovesAndScalesTheVisual) {
    engine::Scene scene;
    Squash& squash = scene.CreateObject("Visual").AddComponent<Squash>();
    squash.curve = engine::Curve::Linear(0, 0, 1, 1);
    squash.offset = 0.4f;
    squash.squash = 0.1f;
    GetParam().apply(squash);
    ExpectVec(squash.transform().localPosition(), GetParam().position);
    ExpectVec(squash.transform().localScale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(
    Board, SquashPose,
    ::testing::Values(PoseCase{"AlongY",
                               [](Squash& s) { s.SetInterpolator(1, engine::Axis::Y, 0.5f, 0.2f, 1); },
                               {0, 0.5f, 0},
                               {1.2f, 0.8f, 1.2f}},
                      PoseCase{"AlongZNegatesTheOffset",
                               [](Squash& s) { s.SetInterpolator(1, engine::Axis::Z, 0.5f, 0.2f, 1); },
                               {0, 0, -0.5f},
                               {1.2f, 1.2f, 0.8f}},
                      PoseCase{"SignedNegativeY",
                               [](Squash& s) { s.SetInterpolator(1, AxisSigned::NegativeY, 0.5f, 0.2f, 1); },
                               {0, -0.5f, 0},
                               {1.2f, 0.8f, 1.2f}},
                      PoseCase{"SignedZKeepsTheOffset",
                               [](Squash& s) { s.SetInterpolator(1, AxisSigned::Z, 0.5f, 0.2f, 1); },
                               {0, 0, 0.5f},
                               {1.2f, 1.2f, 0.8f}},
                      PoseCase{"SignedNegativeZIsAxisZ",
                               [](Squash& s) { s.SetInterpolator(1, AxisSigned::NegativeZ, 0.5f, 0.2f, 1); },
                               {0, 0, -0.5f},
                               {1.2f, 1.2f, 0.8f}},
                      PoseCase{"SignedNegativeX",
                               [](Squash& s) { s.SetInterpolator(1, AxisSigned::NegativeX, 0.5f, 0.2f, 1); },
                               {-0.5f, 0, 0},
                               {0.8f, 1.2f, 1.2f}},
                      PoseCase{"HalfwayAtAQuarterStrength",
                               [](Squash& s) { s.SetInterpolator(0.5f, engine::Axis::Y, 0.25f); },
                               {0, 0.05f, 0},
                               {1.0125f, 0.9875f, 1.0125f}},
                      PoseCase{"CurveValueIsClamped",
                               [](Squash& s) {
                                   // The curve ends at 2. Clamped to 1 it gives the offset 0.5 and
                                   // the scale 0.8; unclamped it would give 1 and 0.6.
                                   s.curve = engine::Curve::Linear(0, 0, 1, 2);
                                   s.SetInterpolator(1, engine::Axis::X, 0.5f, 0.2f, 1);
                               },
                               {0.5f, 0, 0},
                               {0.8f, 1.2f, 1.2f}},
                      PoseCase{"RestAtZero",
                               [](Squash& s) { s.SetInterpolator(0, AxisSigned::Y, 1); },
                               {0, 0, 0},
                               {1, 1, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SquashEveryFrame, ShowsTheAuthoredPose) {
    engine::Scene scene;
    Squash& squash = scene.CreateObject("Visual").AddComponent<Squash>();
    squash.curve = engine::Curve::Linear(0, 0, 1, 1);
    squash.offset = 0.5f;
    squash.squash = 0.2f;
    squash.axis = engine::Axis::X;
    // No SetInterpolator call follows: the next scene step has to turn these fields into the pose.
    squash.interpolator = 1;
    scene.Step(kFrame);
    ExpectVec(squash.transform().localPosition(), {0.5f, 0, 0});
    ExpectVec(squash.transform().localScale(), {0.8f, 1.2f, 1.2f});
}

// Loose balls from the shipped template with linear squash curves, so poses read off directly.
class MotionTest : public BoardTest {
protected:
    // The linear curve is set before a routine starts, so the share of time elapsed is also the
    // share of the full pose.
    engine::Ref<Ball> MakeBall(engine::Vec3 position) {
        engine::SceneObject* object =
            engine::Instantiate(*spawner->ballTemplate, position, engine::kIdentity);
        Ball* ball = object->GetComponent<Ball>();
        ball->Initialize(0);
        ball->squash->curve = engine::Curve::Linear(0, 0, 1, 1);
        return ball;
    }
};

TEST_F(MotionTest, ShiftOfDurationZeroFinishesInsideTheStartingCall) {
    engine::Ref<Ball> a = MakeBall({0, 2, 1});
    engine::Ref<Ball> b = MakeBall({0, 3, 1});
    bool completed = false;
    // The flag beside each ball asks for shrinking, and b comes with both settings. Moving it once
    // takes it from 3 to 2; once per entry would take it to 1. No frame is stepped, so the
    // callback has to fire inside StartRoutine.
    spawner->StartRoutine(spawner->Shift({{a, true}, {b, false}, {b, true}}, {0, -1, 0},
                                         engine::Curve::Linear(0, 0, 1, 1), 0, [&] { completed = true; }));
    EXPECT_TRUE(completed);
    EXPECT_EQ(a->transform().position(), engine::Vec3(0, 1, 1));
    EXPECT_EQ(b->transform().position(), engine::Vec3(0, 2, 1)) << "listed twice, moved once";
}

TEST_F(MotionTest, ShiftEasesThePositionAndShrinksLinearly) {
    engine::Ref<Ball> a = MakeBall({0, 0, 0});
    engine::Ref<Ball> b = MakeBall({0, 1, 0});
    bool completed = false;
    // Eased so that position and scale can be told apart: the slide is at 0.25 at half time.
    const engine::Curve slow({engine::Keyframe{0, 0, 0, 0, engine::TangentMode::Linear},
                              engine::Keyframe{0.5f, 0.25f, 0, 0, engine::TangentMode::Linear},
                              engine::Keyframe{1, 1, 0, 0, engine::TangentMode::Linear}});
    spawner->StartRoutine(
        spawner->Shift({{a, true}, {b, false}}, {0, 0, 2}, slow, 0.2f, [&] { completed = true; }));
    Frames(6);  // t = 0.1 s
    // Half the time is 0.25 on the curve, so the slide covers 0.25 * 2 = 0.5. The scale follows
    // plain time on its way to 0.75: 1 - 0.25 * 0.5 = 0.875, where the eased value would give
    // 0.9375. Ball b has its flag off and keeps scale 1.
    ExpectVec(a->transform().position(), {0, 0, 0.5f});
    ExpectVec(a->transform().localScale(), engine::Vec3(0.875f));
    ExpectVec(b->transform().position(), {0, 1, 0.5f});
    ExpectVec(b->transform().localScale(), engine::Vec3(1));
    EXPECT_FALSE(completed);
    Frames(7);
    EXPECT_TRUE(completed);
    EXPECT_EQ(a->transform().position(), engine::Vec3(0, 0, 2));
    EXPECT_EQ(b->transform().position(), engine::Vec3(0, 1, 2));
}

TEST_F(MotionTest, FallMovesEveryBallAtOneSpeedAndLandsThemExactly) {
    engine::Ref<Ball> shortFall = MakeBall({0, 1, 0});
    engine::Ref<Ball> longFall = MakeBall({0, 4, 1});
    int completedAtFrame = -1;
    int frame = 0;
    // Each entry pairs a ball with the number of cells it drops. The callback reads frame by
    // reference, so it records the frame being stepped when the last ball lands.
    spawner->StartRoutine(spawner->Fall({{shortFall, 1}, {longFall, 3}}, [&] { completedAtFrame = frame; }));

    // The speed is a constant 9.81 units per second. One cell takes about 6.1 frames, so the short
    // fall is over at frame 7 while the long one has covered about 1.14.
    for (frame = 1; frame <= 7; ++frame) Frames(1);  // t = 7/60 s, past 1 / 9.81 s
    EXPECT_EQ(shortFall->transform().position(), engine::Vec3(0, 0, 0)) << "landed and waits";
    EXPECT_NEAR(longFall->transform().position().y, 4 - 9.81f * 7 / 60, 1e-4);

    // The counter stands at 8 here, so counting goes on without a gap.
    for (; frame <= 30 && completedAtFrame < 0; ++frame) Frames(1);
    // 3 / 9.81 s is 18.35 frames of 1/60 s.
    EXPECT_EQ(completedAtFrame, 19);
    EXPECT_EQ(shortFall->transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(longFall->transform().position(), engine::Vec3(0, 1, 1));
}

TEST_F(MotionTest, VerticalSquashSinksEachBallByEverythingSquashedBeforeIt) {
    engine::Ref<Ball> a = MakeBall({0, 0, 0});
    engine::Ref<Ball> b = MakeBall({0, 1, 0});
    engine::Ref<Ball> c = MakeBall({0, 0, 1});
    bool completed = false;
    spawner->StartRoutine(
        spawner->VerticalSquash(std::vector<Spawner::BallList>{{a, b}, {c}}, [&] { completed = true; }));
    Frames(6);  // halfway through 0.2 s
    struct Expected {
        engine::Ref<Ball> ball;
        float offset;
        float squash;
    };
    // The offsets add up through both lists: 0.3 for a, 0.3 + 0.2 for b, 0.5 + 0.3 for c. The
    // first ball of a list squashes by 0.3, the second by 0.2. Half the time gives half of each,
    // so a sits at -0.15 with scale 0.85.
    for (const Expected& e : {Expected{a, -0.3f, 0.3f}, Expected{b, -0.5f, 0.2f}, Expected{c, -0.8f, 0.3f}}) {
        ExpectVec(e.ball->squash->transform().localPosition(), {0, e.offset * 0.5f, 0});
        EXPECT_NEAR(e.ball->squash->transform().localScale().y, 1 - e.squash * 0.5f, 1e-5);
    }
    Settle();
    EXPECT_TRUE(completed);
    for (const engine::Ref<Ball>& ball : {a, b, c})
        ExpectVec(ball->squash->transform().localPosition(), {0, 0, 0});
}

TEST_F(MotionTest, HorizontalSquashPushesTheVisualAwayFromThePlayer) {
    engine::Ref<Ball> a = MakeBall({0, 0, 1});
    bool completed = false;
    spawner->StartRoutine(spawner->HorizontalSquash({a}, [&] { completed = true; }));
    Frames(6);
    // The full pose is an offset of 0.3 towards larger z and a squash of 0.3; half the time gives
    // 0.15 and 0.85.
    ExpectVec(a->squash->transform().localPosition(), {0, 0, 0.15f});
    ExpectVec(a->squash->transform().localScale(), {1.15f, 1.15f, 0.85f});
    Settle();
    EXPECT_TRUE(completed);
    ExpectVec(a->squash->transform().localScale(), {1, 1, 1});
}

}  // namespace
}  // namespace board_test
