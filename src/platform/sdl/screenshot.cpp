/*
 * Copies the back buffer into memory as RGB bytes and has stb_image_write encode them as a PNG.
 */
#include "platform/sdl/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace engine {

void WriteScreenshot(const std::string& path, Vec2i size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 3);
    glReadBuffer(GL_BACK);
    // Rows must be packed without padding: at GL's default alignment of 4, a 5-pixel row would
    // take 16 bytes, not 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom to top, a PNG's top to bottom.
    stbi_flip_vertically_on_write(1);
    if (size.x <= 0 || size.y <= 0 ||
        !stbi_write_png(path.c_str(), size.x, size.y, 3, pixels.data(), size.x * 3))
        throw std::runtime_error("cannot write the screenshot " + path);
}

}  // namespace engine
