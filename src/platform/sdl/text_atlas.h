#pragma once
// Text on the GPU: each distinct string at each size is rasterised once and kept, while it is
// drawn, on a shared page with the others, so that a frame's texts come from one texture and
// draw in as few calls as the things between them allow. Labels and counters repeat the same few
// strings frame after frame; a string not drawn for two seconds gives its place back, and a page
// left with nothing on it goes, so a long game never grows without bound.
//
// Strings are placed on shelves: rows as tall as the strings they hold, filled left to right,
// each string with a clear texel around it so that filtering never reaches into its neighbours.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/font.h"

namespace engine {

struct TextTexture {
    unsigned texture = 0;  // single channel: coverage in red
    TextBitmap metrics;    // sizes and ink rows (its coverage is dropped once uploaded)
    // Where the bitmap lies on its texture: the texture coordinates of a point `column` texels
    // from the bitmap's left edge and `row` texels down from its top.
    Vec2 Uv(float column, float row) const { return uvOrigin + Vec2(column, row) * uvPerTexel; }
    // The corners of the box that holds ink, in the order a quad is given them: bottom left,
    // bottom right, top right, top left.
    std::array<Vec2, 4> InkUvs() const {
        const auto left = static_cast<float>(metrics.inkLeft), right = static_cast<float>(metrics.inkRight);
        const auto top = static_cast<float>(metrics.inkTop), bottom = static_cast<float>(metrics.inkBottom);
        return {Uv(left, bottom), Uv(right, bottom), Uv(right, top), Uv(left, top)};
    }
    Vec2 uvOrigin{0, 0};
    Vec2 uvPerTexel{0, 0};
};

class TextAtlas {
public:
    // Pages are square, this many texels a side; a string wider or taller gets a page of its own.
    static constexpr int kPageSize = 2048;

    TextAtlas() = default;
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // `text` in `font` with an em of `emPixels`, rasterised on first use. Looking up a string
    // already there allocates nothing.
    const TextTexture& Get(const Font& font, std::string_view text, int emPixels);
    // Called once per frame: gives back the places of the strings not drawn for a while.
    void EndFrame();

    // What it holds now, for tests and benchmarks.
    std::size_t strings() const { return entries_.size(); }
    std::size_t pages() const;

private:
    struct Key {
        const Font* font;
        int emPixels;
        std::string text;
    };
    struct Lookup {
        const Font* font;
        int emPixels;
        std::string_view text;
    };
    struct KeyOrder {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.font != b.font) return a.font < b.font;
            if (a.emPixels != b.emPixels) return a.emPixels < b.emPixels;
            return std::string_view(a.text) < std::string_view(b.text);
        }
    };
    // A stretch of a shelf, holding one string or free.
    struct Slot {
        int x = 0, width = 0;
        bool used = false;
    };
    struct Shelf {
        int y = 0, height = 0;
        std::vector<Slot> slots;  // left to right, covering the shelf's width
    };
    struct Page {
        unsigned texture = 0;
        int width = 0, height = 0;
        std::vector<Shelf> shelves;  // top to bottom
        int used = 0;                // strings on it
        // Shared by the strings that fit, rather than made for one too big for those.
        bool shared() const { return width == kPageSize && height == kPageSize; }
    };
    struct Place {
        int page = -1, shelf = -1, x = 0;
    };
    struct Entry {
        TextTexture text;
        Place place;
        std::uint64_t lastUsed = 0;
    };

    // A place for a padded bitmap of `width` by `height` texels, on a page that has room or on
    // a new one.
    Place Allocate(int width, int height);
    bool AllocateOn(int page, int width, int height, Place& place);
    void Release(const Place& place);
    int NewPage(int width, int height);

    std::map<Key, Entry, KeyOrder> entries_;
    std::vector<std::unique_ptr<Page>> pages_;  // null where a page was given back
    std::uint64_t frame_ = 0;
};

}  // namespace engine
