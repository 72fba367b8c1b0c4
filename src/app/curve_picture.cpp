#include "app/curve_picture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr int kWidth = 1400, kHeight = 800, kMargin = 40, kGap = 40;
constexpr Colour kBlack{0, 0, 0}, kGrey{215, 215, 215};
constexpr std::array<Colour, 6> kSkillColours{
    {{40, 90, 220}, {30, 160, 70}, {240, 150, 20}, {215, 40, 40}, {150, 60, 180}, {100, 100, 100}}};

class Canvas {
public:
    Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 3, 255) {}

    void Dot(int x, int y, Colour colour) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        std::uint8_t* at = &pixels_[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3];
        std::copy(colour.begin(), colour.end(), at);
    }
    // A line two pixels thick, stepped along its longer axis.
    void Line(int x0, int y0, int x1, int y1, Colour colour) {
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
            Dot(x, y, colour);
            Dot(x + 1, y, colour);
            Dot(x, y + 1, colour);
        }
    }
    void Box(int x0, int y0, int x1, int y1, Colour colour) {
        Line(x0, y0, x1, y0, colour);
        Line(x1, y0, x1, y1, colour);
        Line(x1, y1, x0, y1, colour);
        Line(x0, y1, x0, y0, colour);
    }
    void Write(const std::string& path) const {
        if (!stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels_.data(), kWidth * 3))
            throw std::runtime_error("cannot write the curve picture " + path);
    }

private:
    std::vector<std::uint8_t> pixels_;
};

// One panel: a value for each level, drawn as a line from level to level.
struct Panel {
    int top, bottom, left = kMargin, right = kWidth - kMargin;
    float most;
    int X(std::size_t level, std::size_t levels) const {
        if (levels <= 1) return (left + right) / 2;
        return left + static_cast<int>((right - left) * static_cast<long long>(level) /
                                       static_cast<long long>(levels - 1));
    }
    int Y(float value) const {
        const float share = most > 0 ? std::clamp(value / most, 0.0f, 1.0f) : 0.0f;
        return bottom - static_cast<int>(std::lround(share * static_cast<float>(bottom - top)));
    }
};

template <class Value>
void Plot(Canvas& canvas, const Panel& panel, std::size_t levels, Colour colour, Value value) {
    for (std::size_t l = 0; l + 1 < levels; ++l)
        canvas.Line(panel.X(l, levels), panel.Y(value(l)), panel.X(l + 1, levels), panel.Y(value(l + 1)),
                    colour);
    if (levels == 1) canvas.Line(panel.left, panel.Y(value(0)), panel.right, panel.Y(value(0)), colour);
}

}  // namespace

void WriteCurvePicture(const std::string& path, const std::vector<LevelRating>& ratings) {
    Canvas canvas;
    const std::size_t levels = ratings.size();
    float mostShots = 1;
    for (const LevelRating& rating : ratings) {
        mostShots = std::max(mostShots, static_cast<float>(rating.shotLimit));
        for (const SkillRating& skill : rating.skills)
            mostShots = std::max(mostShots, static_cast<float>(skill.medianShots));
    }
    mostShots = std::ceil(mostShots / 10.0f) * 10.0f;
    const int middle = kHeight / 2;
    const Panel shots{kMargin, middle - kGap / 2, kMargin, kWidth - kMargin, mostShots};
    const Panel rates{middle + kGap / 2, kHeight - kMargin, kMargin, kWidth - kMargin, 1.0f};
    // Grey lines every ten shots and at each quarter of the win rate, and at every tenth level.
    for (float s = 10; s < mostShots; s += 10)
        canvas.Line(shots.left, shots.Y(s), shots.right, shots.Y(s), kGrey);
    for (float r = 0.25f; r < 1.0f; r += 0.25f)
        canvas.Line(rates.left, rates.Y(r), rates.right, rates.Y(r), kGrey);
    for (std::size_t l = 9; l < levels; l += 10)
        for (const Panel* panel : {&shots, &rates})
            canvas.Line(panel->X(l, levels), panel->top, panel->X(l, levels), panel->bottom, kGrey);
    if (levels > 0) {
        const std::size_t skills = ratings.front().skills.size();
        for (std::size_t s = 0; s < skills; ++s) {
            const Colour colour = kSkillColours[std::min(s, kSkillColours.size() - 1)];
            Plot(canvas, shots, levels, colour,
                 [&](std::size_t l) { return static_cast<float>(ratings[l].skills[s].medianShots); });
            Plot(canvas, rates, levels, colour,
                 [&](std::size_t l) { return ratings[l].skills[s].winRateAtLimit; });
        }
        Plot(canvas, shots, levels, kBlack,
             [&](std::size_t l) { return static_cast<float>(ratings[l].shotLimit); });
    }
    canvas.Box(shots.left, shots.top, shots.right, shots.bottom, kBlack);
    canvas.Box(rates.left, rates.top, rates.right, rates.bottom, kBlack);
    canvas.Write(path);
}
