#include "levelgen/level_generator.h"

#include <algorithm>
#include <cmath>

#include "levelgen/difficulty_curve.h"
#include "platform/template.h"

namespace {

constexpr int kHighestValue = 10;  // 2048
constexpr int kMostBalls = 26;
constexpr int kMostHeight = 6;

// A small generator of our own (splitmix64), so a seed and a number give the same board with
// every standard library.
class Draws {
public:
    Draws(std::uint64_t seed, int number)
        : state_(seed * 0x9E3779B97F4A7C15ull ^
                 (static_cast<std::uint64_t>(number) + 0x632BE59BD9B4E019ull)) {
        Next();
    }
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // From `low` to `high`, both included.
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

// The target climbs from 512 at the first made level to 2048 by the 101st, now and then one value
// lower; a breather asks for one value less.
int TargetFor(int number, bool breather, Draws& draws) {
    const int climbed = 8 + std::max(0, number - 21) / 40;
    int target = std::min(kHighestValue, climbed);
    if (draws.Chance(30)) target -= 1;
    if (breather) target -= 1;
    return std::clamp(target, 5, kHighestValue);
}

enum class Shape { Stripes, Checkers, Staircase };

}  // namespace

int GeneratedBoard::Balls() const {
    int balls = 0;
    for (const std::vector<int>& column : columns) balls += static_cast<int>(column.size());
    return balls;
}

GeneratedBoard GenerateBoard(std::uint64_t seed, int number, bool breather) {
    Draws draws(seed, number);
    GeneratedBoard board;
    board.target = TargetFor(number, breather, draws);
    const auto shape = static_cast<Shape>(draws.Between(0, 2));
    const int columns = draws.Between(3, 6);
    const int palette = draws.Between(2, 4);  // the small values a stripe cycles through
    const int base = draws.Chance(25) ? 1 : 0;
    const int direction = draws.Chance(50) ? 1 : palette - 1;  // stripes leaning one way or the other

    std::vector<int> heights(static_cast<std::size_t>(columns));
    for (int& height : heights) height = draws.Between(1, std::min(kMostHeight, 2 + columns / 2 + 1));
    // The back rises: the shipped boards grow away from the player.
    std::sort(heights.begin(), heights.end());
    board.columns.resize(heights.size());
    for (int c = 0; c < columns; ++c) {
        std::vector<int>& column = board.columns[static_cast<std::size_t>(c)];
        for (int r = 0; r < heights[static_cast<std::size_t>(c)]; ++r) {
            int value = 0;
            if (shape == Shape::Checkers)
                value = base + (c + r) % 2;
            else
                value = base + (c * direction + r) % palette;
            column.push_back(value);
        }
    }
    // The back column climbs from a step below the target down to well above the stripes' values,
    // with a small ball on top: the stripes have to be merged up to the stair's foot first.
    const int stairFoot = base + palette + 2;
    const int steps = std::min({kMostHeight - 1, draws.Between(2, 4), board.target - stairFoot});
    if (shape == Shape::Staircase && steps >= 1) {
        std::vector<int>& back = board.columns.back();
        back.clear();
        for (int s = 1; s <= steps; ++s) back.push_back(board.target - s);
        back.push_back(base);
    }
    // A stray ball or two, as designers break a pattern.
    for (int strays = draws.Between(0, 2); strays > 0; --strays) {
        std::vector<int>& column = board.columns[static_cast<std::size_t>(draws.Between(0, columns - 1))];
        if (column.empty()) continue;
        int& value = column[static_cast<std::size_t>(draws.Between(0, static_cast<int>(column.size()) - 1))];
        if (value < stairFoot) value = std::clamp(value + (draws.Chance(50) ? 1 : -1), 0, stairFoot - 1);
    }
    // Keep to what the board can name, taking from the tallest columns' tops.
    while (board.Balls() > kMostBalls) {
        auto tallest = std::max_element(board.columns.begin(), board.columns.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
        tallest->pop_back();
    }
    return board;
}

ShotSpread EstimateShots(const GeneratedBoard& board, const DifficultyCurve& curve) {
    // A merge keeps the worth of the balls (two 2s make a 4), so what the target is worth beyond the
    // board's own balls has to come from the player's shots.
    double worth = 0;
    for (const std::vector<int>& column : board.columns)
        for (int value : column) worth += std::ldexp(1.0, value);
    const double missing = std::max(1.0, std::ldexp(1.0, board.target) - worth);
    const DifficultyCurve::ShotModel& model = curve.shotModel;
    ShotSpread shots;
    shots.median = std::max(1.0f, model.base + model.perTarget * static_cast<float>(board.target) +
                                      model.perBall * static_cast<float>(board.Balls()) +
                                      model.perMissingBit * static_cast<float>(std::log2(missing)));
    shots.p90 = shots.median * std::max(1.0f, model.spreadRatio);
    shots.uncertainty = std::max(0.0f, model.modelError);
    return shots;
}

int ShotLimitFor(const ShotSpread& shots, float winRate) {
    // Shots spread about normally around the median; z is where the rate falls on that spread.
    const double rate = std::clamp(static_cast<double>(winRate), 0.01, 0.99);
    double low = -4, high = 4;
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < rate ? low : high) = mid;
    }
    const double plays = (shots.p90 - shots.median) / 1.2816;
    const double sigma = std::max(0.5, std::hypot(plays, static_cast<double>(shots.uncertainty)));
    const double limit = std::ceil(shots.median + low * sigma);
    return std::max(static_cast<int>(std::ceil(shots.median)) + 2, static_cast<int>(limit));
}

int ShotLimitFromPlays(std::vector<int> winShots, int plays, float winRate) {
    if (plays <= 0) return 0;
    std::sort(winShots.begin(), winShots.end());
    const auto needed = static_cast<std::size_t>(std::ceil(static_cast<double>(winRate) * plays - 1e-9));
    if (needed == 0) return winShots.empty() ? 0 : winShots.front();
    if (needed > winShots.size()) return 0;
    return winShots[needed - 1];
}

nlohmann::json LevelTemplateJson(const GeneratedBoard& board, int number, int shotLimit) {
    nlohmann::json table = nlohmann::json::array();
    for (const std::vector<int>& column : board.columns) table.push_back({{"column", column}});
    nlohmann::json level = {{"type", "Level"},
                            {"shotLimit", shotLimit},
                            {"manualValues", false},
                            {"playerValues", nlohmann::json::array()},
                            {"info", {{"target", board.target}, {"table", table}}}};
    return {{"name", "Level " + std::to_string(number)}, {"components", {level}}};
}

std::string BoardFingerprint(const GeneratedBoard& board) {
    std::string text = std::to_string(board.target) + ":";
    for (std::size_t c = 0; c < board.columns.size(); ++c) {
        if (c > 0) text += '|';
        for (std::size_t r = 0; r < board.columns[c].size(); ++r)
            text += (r > 0 ? "," : "") + std::to_string(board.columns[c][r]);
    }
    return text;
}

nlohmann::json GenerateLevelJson(const DifficultyCurve& curve, int number, const RatedShotLimits* rated) {
    const GeneratedBoard board =
        GenerateBoard(static_cast<std::uint64_t>(curve.seed), number, curve.IsBreather(number));
    const float winRate = curve.WinRateAt(number);
    const RatedShotLimits::Entry* measured = rated ? rated->Find(number) : nullptr;
    if (measured && measured->shotLimit > 0 && measured->board == BoardFingerprint(board) &&
        std::fabs(measured->winRate - winRate) < 1e-4f)
        return LevelTemplateJson(board, number, measured->shotLimit);
    return LevelTemplateJson(board, number, ShotLimitFor(EstimateShots(board, curve), winRate));
}

std::shared_ptr<engine::Template> TemplateFromJson(const nlohmann::json& level, const std::string& path) {
    return std::make_shared<engine::Template>(engine::BuildTree(level, path), path);
}

std::shared_ptr<engine::Template> GenerateLevelTemplate(const DifficultyCurve& curve, int number,
                                                        const RatedShotLimits* rated) {
    return TemplateFromJson(GenerateLevelJson(curve, number, rated),
                            "generated/Level " + std::to_string(number));
}
