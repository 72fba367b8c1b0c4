#include "platform/sdl/sprite_batch.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
})";

constexpr const char* kFragmentShader = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D coverage;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(coverage, vUv).r);
})";

// Untextured pieces (the white texture) skip the texture read: on a software rasteriser that read
// is most of the cost of a full-screen backdrop or a large panel.
constexpr const char* kPlainFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
})";

unsigned CoverageTexture(int size, const std::vector<std::uint8_t>& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

std::vector<std::uint8_t> Disc(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size));
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - radius);
            pixels[static_cast<std::size_t>(y * size + x)] =
                static_cast<std::uint8_t>(255.0f * glm::clamp(radius - d, 0.0f, 1.0f));
        }
    return pixels;
}

// A shadow's falloff: a smooth bell, full at the centre and zero at the rim, so blots overlap softly.
std::vector<std::uint8_t> Blot(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size));
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d =
                glm::length(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - radius) /
                radius;
            const float fall = glm::clamp(1.0f - d * d, 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y * size + x)] = static_cast<std::uint8_t>(255.0f * fall * fall);
        }
    return pixels;
}

}  // namespace

SpriteBatch::SpriteBatch()
    : program_("sprite", kVertexShader, kFragmentShader),
      plain_("plain sprite", kVertexShader, kPlainFragmentShader) {
    viewProjectionLocation_ = program_.Uniform("viewProjection");
    plainViewProjectionLocation_ = plain_.Uniform("viewProjection");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
    white_ = CoverageTexture(1, {255});
    disc_ = CoverageTexture(32, Disc(32));
    blot_ = CoverageTexture(64, Blot(64));
}

SpriteBatch::~SpriteBatch() {
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &disc_);
    glDeleteTextures(1, &blot_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void SpriteBatch::Begin(const Mat4& viewProjection) {
    vertices_.clear();
    viewProjection_ = viewProjection;
}

void SpriteBatch::UseTexture(unsigned texture) {
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const ColorRGBA& color, unsigned texture) {
    UseTexture(texture);
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[static_cast<std::size_t>(i)], uvs[static_cast<std::size_t>(i)], color});
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const std::array<ColorRGBA, 4>& colors, unsigned texture) {
    UseTexture(texture);
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const auto at = static_cast<std::size_t>(i);
        vertices_.push_back({corners[at], uvs[at], colors[at]});
    }
}

void SpriteBatch::Triangle(const std::array<Vec3, 3>& corners, const ColorRGBA& color) {
    UseTexture(white_);
    for (const Vec3& corner : corners) vertices_.push_back({corner, {0.5f, 0.5f}, color});
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) return;
    glDisable(GL_CULL_FACE);  // flat things are seen from either side
    if (texture_ == white_) {
        plain_.Use();
        glUniformMatrix4fv(plainViewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    } else {
        program_.Use();
        glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace engine
