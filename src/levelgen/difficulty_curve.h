#pragma once
// DifficultyCurve: how hard the levels are, as designers write it in
// assets/levels/difficulty_curve.json: the made levels' limits follow it, and so do the listed
// levels' when `mergeshot levels rate --set-limits` sets them. For each level number it gives the
// share of players of one skill (a tap spread) that should win the level on their first try;
// every breatherEvery-th level is a breather that asks for at least breatherWinRate. Between the points the
// rate runs straight; before the first and after the last it holds. The shot model turns a board into the
// shots such a player needs, without playing it: its numbers are fitted to `mergeshot levels rate` results.
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/fields.h"

class DifficultyCurve : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "DifficultyCurve";
    struct Point {
        int level = 1;
        float winRate = 0.8f;
        void Describe(engine::Fields& f) { f("level", level)("winRate", winRate); }
    };
    // The median shots of the curve's player is base + perTarget * target + perBall * balls +
    // perMissingBit * log2(what the target is worth beyond the board's balls, in 2s); the 90th
    // percentile is that times spreadRatio. modelError is how far (shots, one standard deviation)
    // the model's median strays from the rated one; the limit leaves room for it.
    struct ShotModel {
        float base = 0;
        float perTarget = 1;
        float perBall = 0;
        float perMissingBit = 1;
        float spreadRatio = 1.4f;
        float modelError = 0;
        void Describe(engine::Fields& f) {
            f("base", base)("perTarget", perTarget)("perBall", perBall)("perMissingBit", perMissingBit);
            f("spreadRatio", spreadRatio)("modelError", modelError);
        }
    };

    int seed = 1;                   // the made levels follow from it: every player gets the same ones
    float playerTapSpread = 0.06f;  // seconds: the player the rates are for
    std::vector<Point> firstTryWinRate;
    int breatherEvery = 0;  // 0 for no breathers
    float breatherWinRate = 0.9f;
    ShotModel shotModel;

    // The first-try win rate asked for at level `number`, breathers included, in (0, 1).
    float WinRateAt(int number) const;
    bool IsBreather(int number) const { return breatherEvery > 0 && number % breatherEvery == 0; }

    void Describe(engine::Fields& f) override;
};

// RatedShotLimits: shot limits that `mergeshot levels generate --limits-out` measured by play for
// made levels, kept so the game need not guess them. An entry holds only while the level it was
// measured on is still the one made (the same board and the same rate asked for); otherwise the
// shot model gives the limit.
class RatedShotLimits : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "RatedShotLimits";
    struct Entry {
        int level = 0;
        std::string board;  // the board's fingerprint, see BoardFingerprint
        float winRate = 0;
        int shotLimit = 0;
        void Describe(engine::Fields& f) {
            f("level", level)("board", board)("winRate", winRate)("shotLimit", shotLimit);
        }
    };
    std::vector<Entry> levels;

    // The measured entry of level `number`, or none.
    const Entry* Find(int number) const;
    void Describe(engine::Fields& f) override { f("levels", levels); }
};
