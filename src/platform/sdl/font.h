#pragma once
// A TrueType font read with stb_truetype, turning one line of text into a coverage bitmap.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

namespace engine {

// One line of text as 8-bit coverage, row 0 at the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    int ascent = 0;   // rows from the top to the baseline
    int originX = 0;  // columns from the left edge to where the text's pen starts
    int advance = 0;  // how far the pen moves over the whole text
    // The box that holds ink: columns [inkLeft, inkRight), rows [inkTop, inkBottom); empty for
    // text with nothing to see.
    int inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = 0;
    std::vector<std::uint8_t> coverage;
};

class Font {
public:
    // Reads a font file; throws std::runtime_error naming the file when it cannot.
    explicit Font(const std::string& file);

    // The path of a font shipped with the system (`fileName` such as "DejaVuSans.ttf"); throws
    // std::runtime_error naming the folders looked in and the package to install.
    static std::string Find(std::string_view fileName);
    // The first of several fonts that is installed: the face wanted, then its fallbacks.
    static std::string FindFirst(std::initializer_list<std::string_view> fileNames);

    // `text` (UTF-8) with an em of `emPixels`.
    TextBitmap Rasterize(std::string_view text, float emPixels) const;
    // The characters of `text` (UTF-8) this font has no glyph for, which would show as boxes;
    // spaces and line breaks need none.
    std::vector<int> MissingFrom(std::string_view text) const;

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
};

}  // namespace engine
