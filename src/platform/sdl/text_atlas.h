#pragma once
// Text on the GPU: each distinct string at each size is rasterised once into a texture of its
// own and kept while it is drawn. Labels and counters repeat the same few strings frame after
// frame; a string not drawn for two seconds gives its texture back.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/font.h"

namespace engine {

struct TextTexture {
    unsigned texture = 0;  // single channel: coverage in red
    TextBitmap metrics;    // sizes and ink rows (its coverage is dropped once uploaded)
};

class TextAtlas {
public:
    TextAtlas() = default;
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    // `text` in `font` with an em of `emPixels`, rasterised on first use.
    const TextTexture& Get(const Font& font, std::string_view text, int emPixels);
    // Called once per frame: releases the strings that have not been drawn for a while.
    void EndFrame();

private:
    using Key = std::tuple<const Font*, int, std::string>;
    struct Entry {
        TextTexture text;
        std::uint64_t lastUsed = 0;
    };
    std::map<Key, Entry, std::less<>> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
