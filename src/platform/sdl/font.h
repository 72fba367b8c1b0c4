#pragma once
// A TrueType font read with stb_truetype, turning one line of text into a coverage bitmap. A font
// may chain faces: a character the first face lacks is drawn from the first of the others that
// has it (a Latin face that leaves Cyrillic to a second one).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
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
    // A face's glyph table points into its own bytes: a font moves, never copies.
    Font(Font&&) = default;
    Font& operator=(Font&&) = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The path of a font shipped with the system (`fileName` such as "DejaVuSans.ttf"); throws
    // std::runtime_error naming the folders looked in and the package to install.
    static std::string Find(std::string_view fileName);
    // The first of several fonts that is installed: the face wanted, then its fallbacks.
    static std::string FindFirst(std::initializer_list<std::string_view> fileNames);
    // Every installed one of `fileNames` chained in that order; throws as Find does when none is.
    static Font Chain(std::initializer_list<std::string_view> fileNames);

    // `text` (UTF-8) with an em of `emPixels`.
    TextBitmap Rasterize(std::string_view text, float emPixels) const;
    // The characters of `text` (UTF-8) this font has no glyph for, which would show as boxes;
    // spaces and line breaks need none.
    std::vector<int> MissingFrom(std::string_view text) const;

    // The number of faces chained.
    int FaceCount() const { return static_cast<int>(faces_.size()); }

private:
    Font() = default;
    void AddFace(const std::string& file);

    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};  // points into `data`, whose buffer stays put when the face moves
    };
    // The face that draws `code` and its glyph there; the first face's missing glyph when none has it.
    std::pair<const Face*, int> GlyphOf(int code) const;

    std::vector<Face> faces_;
};

// The game's pairing: a rounded sans for running text, a rounded display face for titles, buttons
// and bold runs, and the sans's bold for the balls' numbers (its figures stay clear when small).
// Quicksand has no Cyrillic, and Comfortaa's letters, as round, stand in for it; DejaVu stands in
// where neither is installed.
Font RegularFace();
Font BoldFace();
Font LabelFace();

}  // namespace engine
