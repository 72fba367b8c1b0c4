/*
 * Checks curves made of keyframes against values worked out by hand. Samples pairs curves with a
 * time and an expected value, covering smooth, linear, explicit and stepped keys as well as times
 * outside the keys. The later tests cover how keys are ordered and added, how a new key changes
 * the slopes around it, and what equality compares. Keys given only a time and a value are smooth:
 * their slope comes from their neighbours, and the first and last are flat.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/curve.h"

using namespace engine;

namespace {

// As a tangent on either side of a segment, infinity turns that segment into a step that holds the
// earlier key's value.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Keyframe Explicit(float time, float value, float in, float out) {
    return Keyframe{time, value, in, out, TangentMode::Explicit};
}

// The zero tangents are placeholders: in this mode the slopes come from the neighbouring keys.
Keyframe LinearKey(float time, float value) {
    return Keyframe{time, value, 0, 0, TangentMode::Linear};
}

struct Sample {
    std::string what;
    Curve curve;
    float time;
    float expected;
};

// Expected values are worked out by hand from the Hermite basis
// h00 = 2s³ - 3s² + 1, h10 = s³ - 2s² + s, h01 = -2s³ + 3s², h11 = s³ - s².
std::vector<Sample> Samples() {
    // Smooth keys: the middle key's slope is (3 - 0) / (2 - 0) = 1.5, the ends are flat.
    Curve smooth({{0, 0}, {1, 2}, {2, 3}});
    // Segments of different lengths: the middle slope 0.5 is scaled by the 4-long segment.
    Curve uneven({{0, 0}, {2, 1}, {6, 3}});
    // The slopes are 2 and then -1. Three quarters along the second segment gives 0.5, where flat
    // tangents would give 0.3125, so that sample tells linear from smooth.
    Curve polyline({LinearKey(0, 0), LinearKey(1, 2), LinearKey(3, 0)});
    // The middle key leaves with slope 4 but arrives flat.
    Curve explicitKeys({Explicit(0, 0, 0, 0), Explicit(1, 1, 0, 4), Explicit(2, 1, 0, 0)});
    // Holds 1 until time 1, where the value jumps to 5. The next segment is ordinary again and
    // arrives at 7 with slope 2.
    Curve steppedOut({Explicit(0, 1, 0, kInfinity), Explicit(1, 5, 0, 0), Explicit(2, 7, 2, 0)});
    Curve steppedIn({Explicit(0, 1, 0, 0), Explicit(1, 5, kInfinity, 0)});
    // Halfway through a segment the basis is 0.5, 0.125, 0.5 and -0.125, and slopes are multiplied
    // by the segment's length. For uneven at time 4, s is (4 - 2) / 4 = 0.5, which gives 0.5 +
    // 0.25 + 1.5 = 2.25. At a quarter, h01 is 0.15625, so the scaled ease gives 10 + 10 * 0.15625
    // = 11.5625.
    return {
        {"smooth, first half", smooth, 0.5f, 0.5f * 2 - 0.125f * 1.5f},
        {"smooth, second half", smooth, 1.5f, 0.5f * 2 + 0.125f * 1.5f + 0.5f * 3},
        {"smooth, on a key", smooth, 1, 2},
        {"smooth, quarter", smooth, 0.25f, 0.15625f * 2 - 0.046875f * 1.5f},
        {"uneven, long segment", uneven, 4, 0.5f * 1 + 0.125f * 0.5f * 4 + 0.5f * 3},
        {"uneven, short segment", uneven, 1, 0.5f * 1 - 0.125f * 0.5f * 2},
        {"linear, first segment", polyline, 0.5f, 1},
        {"linear, second segment", polyline, 2, 1},
        {"linear, three quarters", polyline, 2.5f, 0.5f},
        {"linear factory", Curve::Linear(0, 1, 2, 5), 0.5f, 2},
        {"ease in-out, middle", Curve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out, quarter", Curve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out, scaled", Curve::EaseInOut(2, 10, 4, 20), 2.5f, 11.5625f},
        {"explicit, arriving flat", explicitKeys, 0.5f, 0.5f},
        {"explicit, leaving steep", explicitKeys, 1.5f, 0.5f + 0.125f * 4 + 0.5f},
        {"stepped out, holds", steppedOut, 0.5f, 1},
        {"stepped out, just before", steppedOut, 0.999f, 1},
        {"stepped out, on the key", steppedOut, 1, 5},
        {"after a step, normal again", steppedOut, 1.5f, 0.5f * 5 + 0.5f * 7 - 0.125f * 2},
        {"stepped in, holds", steppedIn, 0.75f, 1},
        {"before the first key", smooth, -3, 0},
        {"after the last key", smooth, 10, 3},
        {"on the last key", smooth, 2, 3},
        {"linear, before", polyline, -1, 0},
        {"empty", Curve(), 0.3f, 0},
        {"one key, before", Curve({{5, 7}}), 0, 7},
        {"one key, after", Curve({{5, 7}}), 9, 7},
        {"constant", Curve::Constant(3), -100, 3},
        {"constant, later", Curve::Constant(3), 100, 3},
        {"not a number reads the first key", smooth, std::nanf(""), 0},
    };
}

TEST(CurveEvaluate, MatchesTheHermiteTable) {
    for (const Sample& s : Samples()) {
        EXPECT_NEAR(s.curve.Evaluate(s.time), s.expected, 1e-5f) << s.what;
    }
}

TEST(CurveEvaluate, LinearKeysBetweenSmoothOnesUseTheirSegmentSlopes) {
    // A linear middle key arrives with the left segment's slope (2) and leaves with the right one's (-1).
    Curve mixed({{0, 0}, LinearKey(1, 2), {3, 0}});
    // Both times are segment midpoints and both come to 0.75; the outer keys are flat and add no
    // slope term.
    EXPECT_NEAR(mixed.Evaluate(0.5f), 0.5f * 2 - 0.125f * 2, 1e-5f);
    EXPECT_NEAR(mixed.Evaluate(2), 0.5f * 2 + 0.125f * -1 * 2, 1e-5f);
}

TEST(CurveKeys, ConstructorSortsKeysByTimeKeepingTiesInOrder) {
    Curve sorted({{0, 0}, {1, 2}, {2, 3}});
    Curve shuffled({{2, 3}, {0, 0}, {1, 2}});
    EXPECT_EQ(shuffled, sorted);
    for (float t : {-1.0f, 0.3f, 1.2f, 1.9f, 5.0f}) EXPECT_FLOAT_EQ(shuffled.Evaluate(t), sorted.Evaluate(t));

    // Two keys at one time leave a segment of length zero, and dividing by that length would not
    // give a finite number. The stable order keeps 10 before 20.
    Curve ties({{1, 10}, {0, 0}, {1, 20}});
    ASSERT_EQ(ties.length(), 3u);
    EXPECT_EQ(ties.keys()[1].value, 10);
    EXPECT_EQ(ties.keys()[2].value, 20);
    EXPECT_TRUE(std::isfinite(ties.Evaluate(0.5f)));
}

TEST(CurveKeys, AddKeyInsertsInTimeOrderAndRefusesATakenTime) {
    Curve curve;
    // AddKey returns the index at which the key lands, so adding time 2 between 1 and 3 gives 1,
    // and time 0 then goes in front at 0.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(3, 30), 1);
    EXPECT_EQ(curve.AddKey(2, 20), 1);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(Explicit(4, 40, 1, 1)), 4);

    // Unlike the constructor, AddKey refuses a second key at a taken time. The copy shows that a
    // refusal, marked by -1, leaves the curve unchanged.
    Curve before = curve;
    EXPECT_EQ(curve.AddKey(2, 99), -1);
    EXPECT_EQ(curve.AddKey(Explicit(0, 5, 0, 0)), -1);
    EXPECT_EQ(curve, before);

    std::vector<float> times;
    for (const Keyframe& k : curve.keys()) times.push_back(k.time);
    EXPECT_THAT(times, ::testing::ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(curve.keys()[2].mode, TangentMode::Smooth);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 20);
}

TEST(CurveKeys, AddedKeyReshapesItsNeighbours) {
    Curve curve = Curve::EaseInOut(0, 0, 2, 2);
    EXPECT_NEAR(curve.Evaluate(1), 1, 1e-5f);

    curve.AddKey(1, 0);  // a dip in the middle: the ends stay flat, the dip's slope is (2 - 0) / 2 = 1
    EXPECT_NEAR(curve.Evaluate(1), 0, 1e-5f);
    // Both ends of this segment are at 0, so only the dip's slope counts: -0.125 * 1 * 1. The
    // curve therefore swings below both keys.
    EXPECT_NEAR(curve.Evaluate(0.5f), -0.125f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 0.125f + 0.5f * 2, 1e-5f);
}

TEST(CurveEquality, ComparesEveryKeyField) {
    Curve a({{0, 0}, {1, 1}});
    EXPECT_EQ(a, a);
    // Two smooth keys are both end keys and so flat, which is just what EaseInOut builds.
    EXPECT_EQ(a, Curve::EaseInOut(0, 0, 1, 1));
    EXPECT_NE(a, Curve::Linear(0, 0, 1, 1)) << "the tangent mode counts";
    EXPECT_NE(a, Curve({{0, 0}, {1, 2}}));
    EXPECT_NE(a, Curve({{0, 0}, {2, 1}}));
    EXPECT_NE(a, Curve({{0, 0}}));
    // Only the outgoing tangent differs, 2 against 3.
    EXPECT_NE(Curve({Explicit(0, 0, 1, 2)}), Curve({Explicit(0, 0, 1, 3)}));
    EXPECT_EQ(Curve(), Curve(std::vector<Keyframe>{}));
}

}  // namespace
