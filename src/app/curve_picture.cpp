/*
 * Draws the ratings as two line charts in an RGB buffer held in memory, which goes to disk as a
 * PNG only in the last step. The largest shot count found fixes the upper scale, then a Panel
 * turns level indexes and values into pixels and Plot joins them with strokes on the Canvas. Later
 * strokes cover earlier ones, so the order counts: grey grid first, then the curves with the black
 * limit last, then the frames. Without a font the text calls draw nothing and the rest goes on.
 */
#include "app/curve_picture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/sdl/font.h"

namespace {

using Colour = std::array<std::uint8_t, 3>;

// The legend runs along the top; each panel has its title above it and its values on the left;
// the level numbers and the axis's name run under the lower panel.
constexpr int kWidth = 1400, kHeight = 900;
// The 80 columns on the left hold the value labels, which end 8 pixels before the panels; the
// panels span columns 80 to 1370.
constexpr int kLeft = 80, kRight = kWidth - 30;
constexpr int kShotsTop = 90, kShotsBottom = 440, kRatesTop = 500, kRatesBottom = 820;
constexpr float kTextPixels = 17, kTitlePixels = 19;
constexpr Colour kBlack{0, 0, 0}, kGrey{215, 215, 215}, kInk{40, 40, 40};
constexpr std::array<Colour, 6> kSkillColours{
    {{40, 90, 220}, {30, 160, 70}, {240, 150, 20}, {215, 40, 40}, {150, 60, 180}, {100, 100, 100}}};

enum class Align { Left, Centre, Right };

// Pixels lie row by row from the top, three bytes each with no padding, so y grows downwards.
// Drawing outside the picture is dropped pixel by pixel, which lets callers pass coordinates
// unchecked.
class Canvas {
public:
    // Filling the bytes with 255 makes the background white.
    Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 3, 255) {
        // Labels need a font; without one the picture still shows the curves.
        try {
            font_ = std::make_unique<engine::Font>(
                engine::Font::FindFirst({"DejaVuSans.ttf", "Quicksand-Medium.ttf"}));
        } catch (const std::exception& e) {
            // The exception stops here and leaves `font_` null, which Text tests before drawing.
            std::fprintf(stderr, "the curve picture has no labels: %s\n", e.what());
        }
    }

    void Dot(int x, int y, Colour colour) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        // The pixel at x 2, y 1 starts at byte (1 * 1400 + 2) * 3 = 4206.
        std::uint8_t* at = &pixels_[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3];
        std::copy(colour.begin(), colour.end(), at);
    }
    // A line two pixels thick, stepped along its longer axis.
    void Line(int x0, int y0, int x1, int y1, Colour colour) {
        // The 1 keeps the divisions below from dividing by zero when both ends are the same point.
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int i = 0; i <= steps; ++i) {
            // Multiplying before dividing keeps the slope in whole numbers and lands exactly on
            // the end point: from (0, 0) to (10, 4), step 3 gives (3, 1) and step 10 gives (10,
            // 4).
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
    // One line of text with its middle at height `y`, placed by `x` as `align` says; returns the
    // column just past its end.
    int Text(const std::string& text, int x, int y, Align align, float pixels = kTextPixels,
             Colour colour = kInk) {
        // Handing back `x` lets the legend still move along by its fixed gaps when there are no
        // labels.
        if (!font_) return x;
        const engine::TextBitmap bitmap = font_->Rasterize(text, pixels);
        // Only the inked part of the bitmap is measured and copied, so blank margins in it do not
        // shift the text.
        const int width = bitmap.inkRight - bitmap.inkLeft;
        // Ink 31 pixels wide at x 100 starts at 100 for Left, 85 for Centre and 69 for Right.
        const int left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
        const int top = y - (bitmap.inkBottom - bitmap.inkTop) / 2;
        for (int row = bitmap.inkTop; row < bitmap.inkBottom; ++row)
            for (int column = bitmap.inkLeft; column < bitmap.inkRight; ++column) {
                const int cover = bitmap.coverage[static_cast<std::size_t>(row * bitmap.width + column)];
                const int px = left + column - bitmap.inkLeft, py = top + row - bitmap.inkTop;
                if (cover == 0 || px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
                std::uint8_t* at =
                    &pixels_[(static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)) * 3];
                // Mixes by coverage, which smooths the letters' edges: 255 gives the text colour,
                // and ink 40 on white at coverage 128 gives (255 * 127 + 40 * 128) / 255 = 147.
                for (std::size_t c = 0; c < 3; ++c)
                    at[c] = static_cast<std::uint8_t>((at[c] * (255 - cover) + colour[c] * cover) / 255);
            }
        return left + width;
    }
    void Write(const std::string& path) const {
        if (!stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels_.data(), kWidth * 3))
            throw std::runtime_error("cannot write the curve picture " + path);
    }

private:
    std::vector<std::uint8_t> pixels_;
    // Null when no font could be loaded.
    std::unique_ptr<engine::Font> font_;
};

// One panel: a value for each level, drawn as a line from level to level.
struct Panel {
    int top, bottom, left = kLeft, right = kRight;
    // The value at the panel's top edge; the bottom edge stands for 0.
    float most;
    // Spreads the levels evenly with the first on the left edge and the last on the right. Level
    // index 50 of 101 lies at 80 + 1290 * 50 / 100 = 725. A single level sits in the middle, which
    // also avoids dividing by zero.
    int X(std::size_t level, std::size_t levels) const {
        if (levels <= 1) return (left + right) / 2;
        return left + static_cast<int>((right - left) * static_cast<long long>(level) /
                                       static_cast<long long>(levels - 1));
    }
    // Subtracts from the bottom because rows grow downwards: 25 of 50 in the upper panel is row
    // 440 - 175 = 265. Values outside the scale are held at the panel's edges.
    int Y(float value) const {
        const float share = most > 0 ? std::clamp(value / most, 0.0f, 1.0f) : 0.0f;
        return bottom - static_cast<int>(std::lround(share * static_cast<float>(bottom - top)));
    }
};

// `value` is called with a level index and returns the height in the panel's units. One level has
// no neighbour to join, so it becomes a flat line across the panel; no levels draw nothing.
template <class Value>
void Plot(Canvas& canvas, const Panel& panel, std::size_t levels, Colour colour, Value value) {
    // Written as `l + 1 < levels` because `levels - 1` would wrap round to a huge number for an
    // empty list.
    for (std::size_t l = 0; l + 1 < levels; ++l)
        canvas.Line(panel.X(l, levels), panel.Y(value(l)), panel.X(l + 1, levels), panel.Y(value(l + 1)),
                    colour);
    if (levels == 1) canvas.Line(panel.left, panel.Y(value(0)), panel.right, panel.Y(value(0)), colour);
}

// The level's number as its name ends ("Level 12"), else its place in the list from 1.
std::vector<long long> LevelNumbers(const std::vector<LevelRating>& ratings) {
    std::vector<long long> numbers;
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        const std::string& name = ratings[i].name;
        std::size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
        const std::string tail = name.substr(digits);
        // Fewer than 12 digits always fit a long long, so std::stoll cannot overflow. A name with
        // no digits at its end, fifth in the list, gets 5.
        numbers.push_back(!tail.empty() && tail.size() < 12 ? std::stoll(tail)
                                                            : static_cast<long long>(i) + 1);
    }
    return numbers;
}

// A round step between numbered levels that puts at most about twenty numbers under the panel.
long long LevelStep(std::size_t levels) {
    // Tries 1, 2, 5, 10, 20, 50 and so on until 20 steps cover the list: 100 levels fail at 1 (20)
    // and 2 (40) and get 5.
    for (long long step = 1;; step *= 10)
        for (long long times : {1, 2, 5})
            if (static_cast<long long>(levels) <= 20 * step * times) return step * times;
}

std::string Spread(float seconds) {
    if (seconds <= 0) return "perfect timing";
    return fmt::format("tap spread {:g} s", seconds);
}

}  // namespace

void WriteCurvePicture(const std::string& path, const std::vector<LevelRating>& ratings) {
    Canvas canvas;
    const std::size_t levels = ratings.size();
    // Starting at 1 keeps the scale above zero for an empty list; the rounding below then makes it
    // 10.
    float mostShots = 1;
    for (const LevelRating& rating : ratings) {
        mostShots = std::max(mostShots, static_cast<float>(rating.shotLimit));
        for (const SkillRating& skill : rating.skills)
            mostShots = std::max(mostShots, static_cast<float>(skill.medianShots));
    }
    // Rounds up to a multiple of ten, so a highest count of 43 gives a panel that ends at 50.
    mostShots = std::ceil(mostShots / 10.0f) * 10.0f;
    const Panel shots{kShotsTop, kShotsBottom, kLeft, kRight, mostShots};
    const Panel rates{kRatesTop, kRatesBottom, kLeft, kRight, 1.0f};

    // Grey lines every ten shots and at each quarter of the win rate, with their values.
    const int shotStep = mostShots > 100 ? 20 : 10;
    // The bottom and top values get a label but no grey line, as the black frame runs there. A
    // scale of 110 steps by 20 and is labelled from 0 to 100.
    for (int s = 0; s <= static_cast<int>(mostShots); s += shotStep) {
        if (s > 0 && s < static_cast<int>(mostShots))
            canvas.Line(shots.left, shots.Y(static_cast<float>(s)), shots.right,
                        shots.Y(static_cast<float>(s)), kGrey);
        canvas.Text(std::to_string(s), kLeft - 8, shots.Y(static_cast<float>(s)), Align::Right);
    }
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const float r = 0.25f * static_cast<float>(quarter);
        if (quarter > 0 && quarter < 4) canvas.Line(rates.left, rates.Y(r), rates.right, rates.Y(r), kGrey);
        canvas.Text(std::to_string(quarter * 25) + "%", kLeft - 8, rates.Y(r), Align::Right);
    }
    // A grey line and the number at every round level.
    const std::vector<long long> numbers = LevelNumbers(ratings);
    const long long step = LevelStep(levels);
    for (std::size_t l = 0; l < levels; ++l) {
        // Tests the level's own number, not its index: 31 levels named 30 to 60 have a step of 2
        // and show 30, 32, 34 and on.
        if (numbers[l] % step != 0) continue;
        for (const Panel* panel : {&shots, &rates})
            canvas.Line(panel->X(l, levels), panel->top, panel->X(l, levels), panel->bottom, kGrey);
        canvas.Text(std::to_string(numbers[l]), rates.X(l, levels), kRatesBottom + 18, Align::Centre);
    }
    canvas.Text("level", (kLeft + kRight) / 2, kRatesBottom + 50, Align::Centre, kTitlePixels);
    canvas.Text("median shots to win", kLeft, kShotsTop - 18, Align::Left, kTitlePixels);
    canvas.Text("first-try win rate at the shot limit", kLeft, kRatesTop - 18, Align::Left, kTitlePixels);

    // The legend: a stroke of each series' colour and its name.
    int x = kLeft;
    auto legend = [&](Colour colour, const std::string& name) {
        canvas.Line(x, 30, x + 28, 30, colour);
        // Each stroke is two rows thick, so the pair covers rows 30 to 32.
        canvas.Line(x, 31, x + 28, 31, colour);
        // The name starts 8 pixels past the stroke, and the next entry 28 past the name's end. `x`
        // carries over between calls, so entries appear in call order.
        x = canvas.Text(name, x + 36, 31, Align::Left) + 28;
    };
    if (levels > 0) {
        // The first level's count serves for the whole list: each other level needs at least as
        // many skills, in the same order.
        const std::size_t skills = ratings.front().skills.size();
        for (std::size_t s = 0; s < skills; ++s) {
            // Skills past the sixth share the last colour.
            const Colour colour = kSkillColours[std::min(s, kSkillColours.size() - 1)];
            Plot(canvas, shots, levels, colour,
                 [&](std::size_t l) { return static_cast<float>(ratings[l].skills[s].medianShots); });
            Plot(canvas, rates, levels, colour,
                 [&](std::size_t l) { return ratings[l].skills[s].winRateAtLimit; });
            legend(colour, Spread(ratings.front().skills[s].spread));
        }
        Plot(canvas, shots, levels, kBlack,
             [&](std::size_t l) { return static_cast<float>(ratings[l].shotLimit); });
    }
    legend(kBlack, "shot limit");
    canvas.Box(shots.left, shots.top, shots.right, shots.bottom, kBlack);
    canvas.Box(rates.left, rates.top, rates.right, rates.bottom, kBlack);
    canvas.Write(path);
}
