#pragma once
// The level generator: a board for any level number past the shipped ones, the same for a given
// seed and number on every machine, written in the designers' own level format (a template with a
// Level component) so the same checks and the same loader take it.
//
// Its boards take the shapes the shipped levels show: two to six columns up to six balls high,
// diagonal stripes of a few small values that chain when struck in order, checkered pairs, and a
// back column climbing in a staircase towards the target, which a chain runs up. The target climbs
// with the level number to 2048; breathers ask for one value less.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class DifficultyCurve;
class RatedShotLimits;
namespace engine {
class Template;
}

struct GeneratedBoard {
    int target = 0;                         // value index, 10 is 2048
    std::vector<std::vector<int>> columns;  // column 0 nearest the player, each from the bottom up

    int Balls() const;
};

// The board of level `number`, from `seed` alone.
GeneratedBoard GenerateBoard(std::uint64_t seed, int number, bool breather);

// What the shot model of `curve` expects the curve's player to need on `board`: the median and
// the 90th percentile of shots.
struct ShotSpread {
    float median = 0;
    float p90 = 0;
    float uncertainty = 0;  // how far off the median itself may be (one standard deviation)
};
ShotSpread EstimateShots(const GeneratedBoard& board, const DifficultyCurve& curve);

// The shot limit that a player whose shots spread as `shots` says wins with `winRate` on the
// first try (at least 2 above the median, so a level is never a coin toss on one shot).
int ShotLimitFor(const ShotSpread& shots, float winRate);
// The smallest limit under which `winRate` of the given wins (shots each) come in; `plays` counts
// every play, lost ones too. 0 when no limit gets there.
int ShotLimitFromPlays(std::vector<int> winShots, int plays, float winRate);

// The level template of `board` as a designer would write it, named "Level <number>".
nlohmann::json LevelTemplateJson(const GeneratedBoard& board, int number, int shotLimit);

// The target and the table in a short line ("9:0,1|1,0|8,7,0"), to tell one board from another.
std::string BoardFingerprint(const GeneratedBoard& board);

// Level `number` as the game plays it: the curve's seed and board, and the limit measured for it
// when `rated` holds one, else the shot model's.
nlohmann::json GenerateLevelJson(const DifficultyCurve& curve, int number,
                                 const RatedShotLimits* rated = nullptr);
// The same, built into a template ready to instantiate. Throws engine::AssetError if the
// template cannot be built (it names the level).
std::shared_ptr<engine::Template> GenerateLevelTemplate(const DifficultyCurve& curve, int number,
                                                        const RatedShotLimits* rated = nullptr);
std::shared_ptr<engine::Template> TemplateFromJson(const nlohmann::json& level, const std::string& path);
