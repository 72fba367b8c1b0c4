#pragma once
// Vectors compared the two ways the tests need: coordinate by coordinate, or by the distance
// between the two points. A failure prints both vectors and what was compared.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/math.h"

namespace test_support {

// Every coordinate of `actual` within `tolerance` of the one of `expected`.
inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-4f,
                       std::string_view what = {}) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << what << " [" << i << "] of (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
            << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// `actual` less than `distance` away from `expected`, for EXPECT_TRUE(...) << what.
inline ::testing::AssertionResult Within(const engine::Vec3& actual, const engine::Vec3& expected,
                                         float distance) {
    if (glm::distance(actual, expected) < distance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}
inline void ExpectWithin(const engine::Vec3& actual, const engine::Vec3& expected, float distance = 1e-3f) {
    EXPECT_TRUE(Within(actual, expected, distance));
}

}  // namespace test_support
