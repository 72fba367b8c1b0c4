#pragma once
// Float to integer the way a widget needs it: a NaN (nothing sensible to show) counts as 0 and
// values beyond the integer range stop at its ends, where a plain cast would be undefined.
#include <cmath>
#include <limits>

inline int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (value >= kMax) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

inline int FloorToInt(float value) {
    return TruncateToInt(std::floor(value));
}
