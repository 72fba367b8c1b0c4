/*
 * Splits a string with inline tags into runs of uniformly styled text. Parse scans for '<' and
 * hands what stands before the next '>' to a StyleStack, which either updates its stacks and
 * counters or refuses the tag, leaving those characters as plain text. Text ahead of an accepted
 * tag goes to Append in the style that held before it. Strip goes through the same Parse, so both
 * agree on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace engine {
namespace {

// The colour is packed as 0xRRGGBB without alpha; ParseColor unpacks it and makes it opaque.
struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

// The colour names rich text has always understood.
constexpr std::array kNamedColors{
    NamedColor{"aqua", 0x00ffff},      NamedColor{"black", 0x000000},  NamedColor{"blue", 0x0000ff},
    NamedColor{"brown", 0xa52a2a},     NamedColor{"cyan", 0x00ffff},   NamedColor{"darkblue", 0x0000a0},
    NamedColor{"fuchsia", 0xff00ff},   NamedColor{"green", 0x008000},  NamedColor{"grey", 0x808080},
    NamedColor{"lightblue", 0xadd8e6}, NamedColor{"lime", 0x00ff00},   NamedColor{"magenta", 0xff00ff},
    NamedColor{"maroon", 0x800000},    NamedColor{"navy", 0x000080},   NamedColor{"olive", 0x808000},
    NamedColor{"orange", 0xffa500},    NamedColor{"purple", 0x800080}, NamedColor{"red", 0xff0000},
    NamedColor{"silver", 0xc0c0c0},    NamedColor{"teal", 0x008080},   NamedColor{"white", 0xffffff},
    NamedColor{"yellow", 0xffff00},
};

// Folds only ASCII letters, so the result does not depend on the locale. The size check must come
// first, because this form of std::equal would read past the end of a shorter b.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

// Removes one pair of matching quotes. The length check keeps a lone quote from counting as both
// ends, and mismatched quotes stay in the value.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<ColorRGBA> ParseColor(std::string_view value) {
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        const bool shortForm = hex.size() == 3 || hex.size() == 4;
        if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        const std::size_t width = shortForm ? 1 : 2;
        // Alpha starts at 1, so the three- and six-digit forms, which never write the fourth
        // channel, come out opaque.
        std::array<float, 4> channels{0, 0, 0, 1};
        for (std::size_t i = 0; i * width < hex.size(); ++i) {
            int channel = 0;
            for (std::size_t d = 0; d < width; ++d) {
                const std::optional<int> digit = HexDigit(hex[i * width + d]);
                if (!digit) return std::nullopt;
                channel = channel * 16 + *digit;
            }
            // Multiplying by 17 repeats a single digit: 8 becomes 136, which is 0x88, and f
            // becomes 255, so #f80 equals #ff8800.
            channels[i] = static_cast<float>(shortForm ? channel * 17 : channel) / 255.0f;
        }
        return ColorRGBA{channels[0], channels[1], channels[2], channels[3]};
    }
    for (const NamedColor& named : kNamedColors) {
        if (!EqualsIgnoringCase(value, named.name)) continue;
        // For orange, 0xffa500, the shifts 16, 8 and 0 give 255, 165 and 0 before scaling to 0..1.
        auto channel = [&](int shift) { return static_cast<float>((named.rgb >> shift) & 0xff) / 255.0f; };
        return ColorRGBA{channel(16), channel(8), channel(0), 1};
    }
    return std::nullopt;
}

// A percentage is taken of `current`, the innermost open size: 60% inside size 40 gives 24.
std::optional<float> ParseSize(std::string_view value, float current) {
    const bool percent = value.ends_with('%');
    if (percent) value.remove_suffix(1);
    // A plain decimal number: digits, a point, an exponent. (Parsed with strtof, as the browser
    // build's library has no from_chars for floats; the character check keeps out what strtof
    // would take beyond that: spaces, hex, "inf" and "nan".)
    if (value.empty() || value.size() > 32 ||
        !(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.'))
        return std::nullopt;
    for (char c : value)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '-' &&
            c != '+')
            return std::nullopt;
    // strtof needs a terminating zero, which a string_view does not promise.
    const std::string text(value);
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    // Text such as "1.2.3" passes the character check but stops strtof early, and 1e99 overflows
    // to infinity; both are refused here.
    if (end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
    return percent ? current * number / 100.0f : number;
}

// The style at one point of the text: what every open tag adds up to.
class StyleStack {
public:
    // Each stack starts with the element's own style, and Pop never removes it, so back() is valid
    // at any time.
    StyleStack(ColorRGBA color, float size) : colors_{color}, sizes_{size} {}

    // The run's text is left empty; Append relies on that when it starts a list with this run.
    TextRun Style() const { return {{}, colors_.back(), sizes_.back(), bold_ > 0, italic_ > 0}; }

    // Applies the tag written between '<' and '>'; false when it is not a tag this text knows.
    bool Apply(std::string_view tag) {
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        const std::size_t equals = tag.find('=');
        // Without '=' the position is npos, and substr then takes the whole tag as the name.
        const std::string_view name = tag.substr(0, equals);
        const bool hasValue = equals != std::string_view::npos;
        if (closing && hasValue) return false;
        const std::string_view value = hasValue ? Unquoted(tag.substr(equals + 1)) : std::string_view{};

        if (EqualsIgnoringCase(name, "b")) return !hasValue && Count(bold_, closing);
        if (EqualsIgnoringCase(name, "i")) return !hasValue && Count(italic_, closing);
        if (EqualsIgnoringCase(name, "color")) {
            if (closing) return Pop(colors_);
            const std::optional<ColorRGBA> color = ParseColor(value);
            if (color) colors_.push_back(*color);
            return color.has_value();
        }
        if (EqualsIgnoringCase(name, "size")) {
            if (closing) return Pop(sizes_);
            const std::optional<float> size = ParseSize(value, sizes_.back());
            if (size) sizes_.push_back(*size);
            return size.has_value();
        }
        return false;
    }

private:
    // Counts depth instead of keeping a flag, so in <b><b>x</b>y</b> the y is still bold.
    static bool Count(int& depth, bool closing) {
        if (closing && depth == 0) return false;
        depth += closing ? -1 : 1;
        return true;
    }
    template <class T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.size() <= 1) return false;  // the element's own style is never closed
        stack.pop_back();
        return true;
    }

    // Colour and size have separate stacks, so tags may overlap: <color=red><size=20></color>
    // closes the colour and keeps the size.
    std::vector<ColorRGBA> colors_;
    std::vector<float> sizes_;
    int bold_ = 0;
    int italic_ = 0;
};

// Extends the last run when the style is unchanged, so "a<b></b>b" gives the single run "ab". An
// empty list is seeded with the style itself, which the comparison then matches.
void Append(std::vector<TextRun>& runs, const TextRun& style, std::string_view text) {
    if (text.empty()) return;
    TextRun& last = runs.empty() ? runs.emplace_back(style) : runs.back();
    const bool sameStyle = last.color == style.color && last.size == style.size && last.bold == style.bold &&
                           last.italic == style.italic;
    if (sameStyle)
        last.text += text;
    else
        runs.push_back(TextRun{std::string(text), style.color, style.size, style.bold, style.italic});
}

}  // namespace

namespace RichText {

std::vector<TextRun> Parse(std::string_view text, ColorRGBA color, float size) {
    std::vector<TextRun> runs;
    StyleStack stack(color, size);
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            ++i;
            continue;
        }
        // Taken before Apply, since an accepted tag changes the stack while the text ahead of it
        // still belongs to the old style.
        const TextRun before = stack.Style();
        if (!stack.Apply(text.substr(i + 1, close - i - 1))) {
            // Steps past the '<' alone, not to the '>', so in "1 < <b>x" the real tag is still
            // found. plainStart stays put, which keeps the refused characters in the plain text.
            ++i;
            continue;
        }
        Append(runs, before, text.substr(plainStart, i - plainStart));
        i = plainStart = close + 1;
    }
    // When the text ends in a tag, plainStart equals its size; substr then gives an empty view,
    // which Append ignores.
    Append(runs, stack.Style(), text.substr(plainStart));
    return runs;
}

std::string Strip(std::string_view text) {
    std::string out;
    // The base colour and size affect only the styles of the runs, not their text, so any values
    // serve.
    for (const TextRun& run : Parse(text, {}, 0)) out += run.text;
    return out;
}

}  // namespace RichText
}  // namespace engine
