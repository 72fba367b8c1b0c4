#pragma once
// What the window tests read back: a screenshot from its PNG. (support/run_mergeshot.h runs the
// executable that takes them.)
#include <stb_image.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/math.h"
#include "support/run_mergeshot.h"

namespace test_support {

// A screenshot as RGB bytes, addressed like the engine's screen: pixels, origin at the bottom-left.
// Empty when the file could not be read.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top first, as the file keeps them

    static Png Load(const std::string& path) {
        Png png;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
        if (data) png.rgb.assign(data, data + static_cast<std::ptrdiff_t>(png.width) * png.height * 3);
        stbi_image_free(data);
        if (!data) png.width = png.height = 0;
        return png;
    }
    bool empty() const { return rgb.empty(); }
    engine::Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // The pixel `x` across and `y` up from the bottom-left corner.
    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<std::size_t>(((height - 1 - y) * width + x) * 3)];
    }
};

}  // namespace test_support
