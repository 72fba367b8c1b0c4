#include "platform/sdl/text_atlas.h"

#include <epoxy/gl.h>

namespace engine {
namespace {

constexpr std::uint64_t kKeepFrames = 120;

unsigned Upload(const TextBitmap& bitmap) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

TextAtlas::~TextAtlas() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.text.texture);
}

const TextTexture& TextAtlas::Get(const Font& font, std::string_view text, int emPixels) {
    Key key{&font, emPixels, std::string(text)};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        entry.text.metrics = font.Rasterize(text, static_cast<float>(emPixels));
        entry.text.texture = Upload(entry.text.metrics);
        entry.text.metrics.coverage = {};
        it = entries_.emplace(std::move(key), std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.text;
}

void TextAtlas::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.text.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
