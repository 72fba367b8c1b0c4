/*
 * Gives the win rate wanted at a level from the authored points, and finds a level's measured shot
 * limit. Both lists must be in ascending level order, as nothing here sorts them.
 */
#include "levelgen/difficulty_curve.h"

#include <algorithm>

namespace {

// A rate of 0 or 1 cannot be met by a limit (no limit fails nobody); keep it strictly inside.
float InsideUnit(float rate) {
    return std::clamp(rate, 0.01f, 0.99f);
}

}  // namespace

float DifficultyCurve::WinRateAt(int number) const {
    float rate = 0.8f;
    if (!firstTryWinRate.empty()) {
        rate = firstTryWinRate.front().winRate;
        for (std::size_t i = 0; i < firstTryWinRate.size(); ++i) {
            const Point& here = firstTryWinRate[i];
            // The first point past the number ends the segment: with 0.8 at level 1 and 0.6 at
            // level 11, level 6 is halfway and gives 0.7.
            if (number < here.level) {
                if (i == 0) break;
                const Point& before = firstTryWinRate[i - 1];
                const float span = static_cast<float>(std::max(1, here.level - before.level));
                const float along = static_cast<float>(number - before.level) / span;
                rate = before.winRate + (here.winRate - before.winRate) * along;
                break;
            }
            rate = here.winRate;
        }
    }
    // A breather only raises the rate, so a curve already above breatherWinRate keeps its own
    // value.
    if (IsBreather(number)) rate = std::max(rate, breatherWinRate);
    return InsideUnit(rate);
}

void DifficultyCurve::Describe(engine::Fields& f) {
    f("seed", seed)("playerTapSpread", playerTapSpread)("firstTryWinRate", firstTryWinRate);
    f("breatherEvery", breatherEvery)("breatherWinRate", breatherWinRate)("shotModel", shotModel);
}

const RatedShotLimits::Entry* RatedShotLimits::Find(int number) const {
    auto it = std::lower_bound(levels.begin(), levels.end(), number,
                               [](const Entry& entry, int n) { return entry.level < n; });
    // The search stops at the next higher level when the number is missing, hence the equality
    // check.
    return it != levels.end() && it->level == number ? &*it : nullptr;
}
