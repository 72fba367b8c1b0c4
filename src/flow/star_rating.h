#pragma once
// Stars: a won level earns one to three stars from the shots it took against the level's par.
// At par or under, three; up to half as many again over par, two; any win, one. The best result
// of every level is kept in the preference store under "LevelStars<index>", keyed by the
// ever-growing level index, so levels added later simply get keys of their own.
#include <string>
#include <vector>

#include "platform/asset.h"

namespace StarRating {

constexpr int MaxStars = 3;
constexpr const char* KeyPrefix = "LevelStars";

// 1 to 3 for a won level; 3 when the level has no par (0) to measure against.
int StarsForShots(int shots, int par);
// The most shots that still earn `stars` (3 or 2) against `par`.
int ShotsForStars(int stars, int par);

std::string Key(int levelIndex);
// The best stars saved for the level, 0 when it was never won. A stored value outside 1 to 3
// (a hand-edited or damaged file) reads as never won, and the next win writes a sound one.
int Best(int levelIndex);
// Keeps `stars` when it beats the saved best; true when it did (a new record).
bool Record(int levelIndex, int stars);
// Every level's best added up, over every key the store holds.
int Total();

}  // namespace StarRating

// LevelPars: the par of each shipped level in play order. A level past the end of the table (a
// generated one) takes the last par, so its stars still mean something until it carries its own.
class LevelPars : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "LevelPars";
    std::vector<int> pars;

    // The par of the level at list position `position`, 0 when the table is empty.
    int ParFor(int position) const;

    void Describe(engine::Fields& f) override { f("pars", pars); }
};
