/*
 * Checks the engine's angle conversions, stepwise movement and interpolation against values worked
 * out by hand. Rotations are compared by what they do to the unit axes, because different angles,
 * or quaternions of opposite sign, can stand for the same rotation. The two helpers at the top
 * supply the angle and rotation distances that the Euler tests use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math.h"

using namespace engine;

namespace {

// Difference of two angles in degrees, folded into [0, 180].
float AngleGap(float a, float b) {
    // For 350 and 10 the difference is 340, which folds to 20.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// Largest distance between the images of the three unit axes under the two rotations.
float RotationGap(const Quat& a, const Quat& b) {
    float gap = 0;
    for (int i = 0; i < 3; ++i) {
        Vec3 axis(0);
        axis[i] = 1;
        gap = std::max(gap, glm::length(a * axis - b * axis));
    }
    return gap;
}

TEST(EulerAngles, RoundTripRebuildsTheRotation) {
    // Besides ordinary angles, the table closes in on x = 90 and -90 from both sides of the lock
    // and reaches it a third way through 270, which equals -90.
    const Vec3 table[] = {
        {0, 0, 0},    {30, 45, 60}, {-30, -45, -60},   {10, 350, 359.5f}, {0, 180, 0},      {45, 0, 180},
        {80, 20, 30}, {89, 25, 30}, {89.5f, 25, 30},   {89.9f, 10, 90},   {89.99f, 5, 45},  {90, 30, 0},
        {90, 0, 30},  {90, 40, 70}, {-89.5f, 100, 60}, {-90, 20, 40},     {-89.99f, 5, 45}, {270, 30, 10},
    };
    for (const Vec3& degrees : table) {
        SCOPED_TRACE(::testing::Message()
                     << "angles " << degrees.x << ", " << degrees.y << ", " << degrees.z);
        Quat q = EulerDegrees(degrees);
        Vec3 back = ToEulerDegrees(q);

        // The rotation has to match for every row, even where the angles cannot: at x = ±90 many
        // pairs of y and z give the same result.
        EXPECT_LT(RotationGap(EulerDegrees(back), q), 1e-5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // remainder folds x into [-180, 180], so 270 counts as -90 and is skipped. An input of -30
        // comes back as 330, which AngleGap treats as equal.
        if (std::fabs(std::remainder(degrees.x, 360.0f)) <
            89) {  // away from the lock the angles themselves come back
            EXPECT_LT(AngleGap(back.x, degrees.x), 1e-3f);
            EXPECT_LT(AngleGap(back.y, degrees.y), 1e-3f);
            EXPECT_LT(AngleGap(back.z, degrees.z), 1e-3f);
        }
    }
}

TEST(EulerAngles, ApplyZThenXThenY) {
    Quat q = EulerDegrees({90, 90, 90});
    // Z turns +X onto +Y, X turns +Y onto +Z, Y turns +Z onto +X.
    EXPECT_LT(glm::length(q * Vec3(1, 0, 0) - Vec3(1, 0, 0)), 1e-5f);
    // In a quaternion product the rightmost factor acts first, so this spells out Z, then X, then
    // Y.
    EXPECT_LT(RotationGap(q, AngleAxis(90, {0, 1, 0}) * AngleAxis(90, {1, 0, 0}) * AngleAxis(90, {0, 0, 1})),
              1e-5f);
}

TEST(MoveTowards, StepsAlongTheLineAndStopsOnTheTarget) {
    struct Case {
        Vec3 from, to;
        float maxDistance;
        Vec3 expected;
    };
    // From the origin to (3, 4, 0) is a distance of 5: a step of 2.5 gets halfway, 5 lands
    // exactly, and 100 must not overshoot. Where start and target coincide, a division by the zero
    // distance would give NaN, which fails the comparison below.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}}, {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},  {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},  {{1, 2, 3}, {1, 2, 3}, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Vec3 got = MoveTowards(c.from, c.to, c.maxDistance);
        EXPECT_LT(glm::length(got - c.expected), 1e-5f) << got.x << ", " << got.y << ", " << got.z;
    }

    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(5.0f, 6.0f, 2.0f), 6.0f);
    EXPECT_FLOAT_EQ(MoveTowards(-1.0f, 1.0f, 0.5f), -0.5f);
}

// Unclamped, a factor of -1 between 2 and 4 would give 0 and a factor of 3 would give 8; the
// results must stay at the ends, 2 and 4.
TEST(Interpolation, FactorIsClamped) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 6), 2.0f), Vec3(2, 4, 6));
    ColorRGBA mid = Lerp(ColorRGBA{0, 0, 0, 0}, ColorRGBA::White(), 0.5f);
    EXPECT_EQ(mid, (ColorRGBA{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Lerp(ColorRGBA{0, 0, 0, 0}, ColorRGBA::White(), 7.0f), ColorRGBA::White());
}

}  // namespace
