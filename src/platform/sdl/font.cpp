/*
 * Loads TrueType faces and turns a line of UTF-8 text into a coverage bitmap. Chain looks up each
 * file name with Find and loads what it finds with AddFace, in order of preference. Rasterize
 * decodes the text with CodePoints, lets GlyphOf pick a face for each character, and then makes
 * two passes: one places the pens and measures the line, the other draws the glyphs into a bitmap
 * of that size. MissingFrom uses the same decoding and lookup, so it reports just the characters
 * Rasterize would draw with the missing glyph.
 */
#include "platform/sdl/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::array kFontFolders{"/usr/share/fonts/truetype/quicksand",
                                  "/usr/share/fonts/truetype/comfortaa",
                                  "/usr/share/fonts/truetype/dejavu",
                                  "/usr/share/fonts/dejavu",
                                  "/usr/share/fonts/TTF",
                                  "/usr/local/share/fonts"};

// The code points of UTF-8 text; a malformed byte stands for itself, as Latin-1 would read it.
std::vector<int> CodePoints(std::string_view text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length of the sequence; 0 marks a byte that cannot
        // start one. For the bytes C3 A9 the length is 2, the mask 0x7F >> 2 keeps 3 of the lead,
        // and (3 << 6) | 0x29 makes 0xE9.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        int code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : lead);
        // After a malformed sequence only the lead is passed over, so the bytes behind it are
        // tried afresh and a good character among them is not lost.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

}  // namespace

Font::Font(const std::string& file) {
    AddFace(file);
}

void Font::AddFace(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    Face face;
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) face.data.clear();
    // The empty check must come first, because the stb calls read the header bytes without knowing
    // the buffer's size. Offset index 0 takes the first font of a collection.
    if (face.data.empty() ||
        !stbtt_InitFont(&face.info, face.data.data(), stbtt_GetFontOffsetForIndex(face.data.data(), 0)))
        throw std::runtime_error("cannot read the font " + file);
    faces_.push_back(std::move(face));
}

// A face that is not found or cannot be read is skipped, so the chain may be shorter than the
// list. The first error is kept for the throw, as it concerns the face wanted most.
Font Font::Chain(std::initializer_list<std::string_view> fileNames) {
    Font font;
    font.faces_.reserve(fileNames.size());
    std::string error;
    for (std::string_view name : fileNames) try {
            font.AddFace(Find(name));
        } catch (const std::runtime_error& e) {
            if (error.empty()) error = e.what();
        }
    if (font.faces_.empty()) throw std::runtime_error(error);
    return font;
}

// Glyph index 0 is the font's missing glyph, hence the test. The pointer leads into faces_, which
// must not be empty here: the constructor and Chain both throw rather than hand out a font without
// a face.
std::pair<const Font::Face*, int> Font::GlyphOf(int code) const {
    for (const Face& face : faces_)
        if (const int glyph = stbtt_FindGlyphIndex(&face.info, code); glyph != 0) return {&face, glyph};
    return {&faces_.front(), 0};
}

std::string Font::Find(std::string_view fileName) {
    std::string looked;
    for (const char* folder : kFontFolders) {
        const std::filesystem::path path = std::filesystem::path(folder) / fileName;
        if (std::filesystem::is_regular_file(path)) return path.string();
        looked += looked.empty() ? folder : std::string(", ") + folder;
    }
    throw std::runtime_error(
        "cannot find the font " + std::string(fileName) + " (looked in " + looked +
        "); install the packages fonts-quicksand, fonts-comfortaa and fonts-dejavu-core");
}

// Unlike Chain, this only checks that a file exists; it is not opened or parsed.
std::string Font::FindFirst(std::initializer_list<std::string_view> fileNames) {
    std::string error;
    for (std::string_view name : fileNames) try {
            return Find(name);
        } catch (const std::runtime_error& e) {
            if (error.empty()) error = e.what();
        }
    throw std::runtime_error(error);
}

std::vector<int> Font::MissingFrom(std::string_view text) const {
    std::vector<int> missing;
    for (const int code : CodePoints(text))
        if (code > ' ' && GlyphOf(code).second == 0) missing.push_back(code);
    return missing;
}

TextBitmap Font::Rasterize(std::string_view text, float emPixels) const {
    // Where each glyph's pen stands, kerning included (between glyphs of one face); the line is as
    // tall as the tallest face it uses.
    const std::vector<int> codes = CodePoints(text);
    std::vector<std::pair<const Face*, int>> glyphs(codes.size());
    std::vector<float> pens(codes.size());
    float pen = 0, lineTop = 0, lineBottom = 0;
    // The glyphs are all looked up before any pen is placed, since kerning needs the next glyph as
    // well.
    for (std::size_t i = 0; i < codes.size(); ++i) glyphs[i] = GlyphOf(codes[i]);
    // Widens the line to hold a face. Descent is negative in font units: with 1000 units to the
    // em, ascent 800, descent -200 and emPixels 20, the line reaches 16 above the baseline and 4
    // below.
    auto reach = [&](const Face& face) {
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
        const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, emPixels);
        lineTop = std::max(lineTop, static_cast<float>(ascent) * scale);
        lineBottom = std::max(lineBottom, static_cast<float>(-descent) * scale);
    };
    // The first face counts even when no glyph uses it, so empty text still gets a line's height.
    reach(faces_.front());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto [face, glyph] = glyphs[i];
        const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, emPixels);
        if (face != &faces_.front()) reach(*face);
        pens[i] = pen;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
        // Glyph indices mean something only within their own face, so a pair from two faces has no
        // kerning to look up.
        if (i + 1 < codes.size() && glyphs[i + 1].first == face)
            pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, glyph, glyphs[i + 1].second)) *
                   scale;
    }

    // Glyphs may reach past their pen on either side (a 'j', an italic), hence the margins.
    TextBitmap bitmap;
    const int margin = static_cast<int>(std::ceil(emPixels * 0.125f));
    bitmap.originX = margin;
    bitmap.advance = static_cast<int>(std::ceil(pen));
    bitmap.width = bitmap.advance + 2 * margin;
    bitmap.ascent = static_cast<int>(std::ceil(lineTop));
    bitmap.height = bitmap.ascent + static_cast<int>(std::ceil(lineBottom)) + 1;
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width * bitmap.height), 0);
    // The left and top edges start at the far side so that the first glyph drawn pulls them in;
    // the right and bottom start at 0.
    bitmap.inkLeft = bitmap.width;
    bitmap.inkTop = bitmap.height;

    // Each glyph is drawn on its own and merged with max, so overlapping neighbours keep each other.
    std::vector<std::uint8_t> glyph;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto [face, code] = glyphs[i];
        const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, emPixels);
        // The pen's fraction goes into the glyph's rendering and its whole part into the placing:
        // a pen at 10.25 draws with shift 0.25 from column margin + 10 + x0. The box and the
        // bitmap must use the same shift, or the size would not fit the pixels.
        const float shift = pens[i] - std::floor(pens[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&face->info, code, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A space has an empty box; it moved the pen in the first pass and leaves the ink box
        // alone.
        if (w <= 0 || h <= 0) continue;
        glyph.assign(static_cast<std::size_t>(w * h), 0);
        stbtt_MakeGlyphBitmapSubpixel(&face->info, glyph.data(), w, h, w, scale, scale, shift, 0, code);
        const int left = margin + static_cast<int>(std::floor(pens[i])) + x0, top = bitmap.ascent + y0;
        // Both loops clip to the bitmap: a glyph with top -2 starts at its own row 2.
        for (int y = std::max(0, -top); y < h && top + y < bitmap.height; ++y)
            for (int x = std::max(0, -left); x < w && left + x < bitmap.width; ++x) {
                std::uint8_t& out =
                    bitmap.coverage[static_cast<std::size_t>((top + y) * bitmap.width + left + x)];
                out = std::max(out, glyph[static_cast<std::size_t>(y * w + x)]);
            }
        // The ink box grows by the glyph's whole box, clipped to the bitmap, without looking at
        // single pixels.
        bitmap.inkLeft = std::min(bitmap.inkLeft, std::max(left, 0));
        bitmap.inkRight = std::max(bitmap.inkRight, std::min(left + w, bitmap.width));
        bitmap.inkTop = std::min(bitmap.inkTop, std::max(top, 0));
        bitmap.inkBottom = std::max(bitmap.inkBottom, std::min(top + h, bitmap.height));
    }
    if (bitmap.inkRight <= bitmap.inkLeft || bitmap.inkBottom <= bitmap.inkTop)
        bitmap.inkLeft = bitmap.inkRight = bitmap.inkTop = bitmap.inkBottom = 0;
    return bitmap;
}

Font RegularFace() {
    return Font::Chain({"Quicksand-Medium.ttf", "Comfortaa-Regular.ttf", "DejaVuSans.ttf"});
}
Font BoldFace() {
    return Font::Chain({"Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"});
}
Font LabelFace() {
    return Font::Chain({"Quicksand-Bold.ttf", "Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"});
}

}  // namespace engine
