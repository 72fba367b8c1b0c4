/*
 * Turns shot counts into stars and keeps each level's best in the preference store. Record writes
 * only an improvement, while Best and Total put stored values through the same range check, so a
 * damaged one counts as 0 in both. LevelPars supplies the par, 0 meaning none.
 */
#include "flow/star_rating.h"

#include <algorithm>

#include "platform/prefs.h"

namespace StarRating {

int ShotsForStars(int stars, int par) {
    if (stars >= MaxStars) return par;
    // Half the par is rounded up: par 5 allows 5 + 3 = 8 shots for two stars.
    return par + (par + 1) / 2;
}

int StarsForShots(int shots, int par) {
    if (par <= 0 || shots <= ShotsForStars(3, par)) return 3;
    if (shots <= ShotsForStars(2, par)) return 2;
    return 1;
}

std::string Key(int levelIndex) {
    return KeyPrefix + std::to_string(levelIndex);
}

namespace {
int Sound(int stored) {
    return stored >= 1 && stored <= MaxStars ? stored : 0;
}
}  // namespace

int Best(int levelIndex) {
    return Sound(engine::Prefs::GetInt(Key(levelIndex), 0));
}

bool Record(int levelIndex, int stars) {
    stars = std::clamp(stars, 1, MaxStars);
    if (stars <= Best(levelIndex)) return false;
    engine::Prefs::SetInt(Key(levelIndex), stars);
    return true;
}

int Total() {
    const std::string prefix = KeyPrefix;
    int total = 0;
    for (const auto& [key, value] : engine::Prefs::All()) {
        // A bare prefix is dropped here, since all_of below would accept its empty digits.
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = key.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        total += Sound(value);
    }
    return total;
}

}  // namespace StarRating

int LevelPars::ParFor(int position) const {
    if (pars.empty()) return 0;
    // Clamps to the table's ends; the empty check above keeps size() - 1 from wrapping.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 0)), pars.size() - 1);
    return std::max(pars[at], 0);
}
