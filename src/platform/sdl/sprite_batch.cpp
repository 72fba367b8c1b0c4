/*
 * Gathers triangles in one list for as long as they share a texture slot, and draws them when the
 * slot changes or Flush is called, so things appear in the order they were added. The slot holds
 * either a real texture or a marker for a shape worked out in a shader, and it decides which of
 * the programs draws the list. Begin sets the transform and drops anything not yet flushed, so
 * finish each pass with Flush.
 */
#include "platform/sdl/sprite_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include "platform/sdl/draw_states.h"
#include "platform/sdl/shaders.h"

namespace engine {
namespace {

// Stand for the shapes drawn without a texture in the batch's texture slot.
constexpr unsigned kRounded = ~0u;
// Shapes and textures are told apart by value alone, so each marker must differ from the others
// and from every real texture name.
constexpr unsigned kIcons = ~0u - 1;
constexpr unsigned kDisc = ~0u - 2;
constexpr unsigned kBlot = ~0u - 3;

// Expects size × size bytes. The caller owns the texture, which is left bound.
unsigned CoverageTexture(int size, const std::vector<std::uint8_t>& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed bytes; under GL's default alignment of four, a row of 3 would be
    // read as 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // GL's default minifying filter wants mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

SpriteBatch::Filler::Filler(const char* name, const char* fragmentShader)
    : program(name, shaders::kSpriteVert, fragmentShader) {}

// Call before setting the matrix: it finds the uniform's location on first use and makes the
// program current, which glUniform calls act on.
void SpriteBatch::Filler::Use() const {
    if (!program.built()) viewProjectionLocation = program.Uniform("viewProjection");
    program.Use();
}

SpriteBatch::SpriteBatch()
    : textured_("sprite", shaders::kSpriteFrag),
      plain_("plain sprite", shaders::kPlainSpriteFrag),
      rounded_("rounded rectangles", shaders::kRoundedFrag),
      icons_("icons", shaders::kIconsFrag),
      disc_("particles", shaders::kDiscFrag),
      blot_("contact shadows", shaders::kBlotFrag) {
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, shape)));
    glBindVertexArray(0);
    // One texel of 255 reads as a coverage of 1 wherever it is sampled.
    white_ = CoverageTexture(1, {255});
}

SpriteBatch::~SpriteBatch() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

unsigned SpriteBatch::discTexture() {
    return kDisc;
}

unsigned SpriteBatch::blotTexture() {
    return kBlot;
}

void SpriteBatch::Begin(const Mat4& viewProjection) {
    vertices_.clear();
    viewProjection_ = viewProjection;
}

// The flush must come before the new slot is stored, because Flush picks its program and texture
// from texture_. Quads with textures A, A, B, A take three draws, so grouping by texture saves
// calls.
void SpriteBatch::UseTexture(unsigned texture) {
    if (texture != texture_ && !vertices_.empty()) Flush();
    texture_ = texture;
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const ColorRGBA& color, unsigned texture) {
    UseTexture(texture);
    // Two triangles sharing the diagonal from corner 0 to corner 2, written out as six vertices
    // because there is no index buffer.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({corners[static_cast<std::size_t>(i)], uvs[static_cast<std::size_t>(i)], color});
}

void SpriteBatch::Quad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                       const std::array<ColorRGBA, 4>& colors, unsigned texture) {
    UseTexture(texture);
    // Colours blend within each triangle, so the middle of the quad gets the mean of corners 0 and
    // 2 only.
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const auto at = static_cast<std::size_t>(i);
        vertices_.push_back({corners[at], uvs[at], colors[at]});
    }
}

// Uses the white slot, so it joins a batch of white quads without a flush between them.
void SpriteBatch::Triangle(const std::array<Vec3, 3>& corners, const ColorRGBA& color) {
    UseTexture(white_);
    for (const Vec3& corner : corners) vertices_.push_back({corner, {0.5f, 0.5f}, color});
}

// `hi` must not be below `lo` on either axis, because the clamp needs an upper bound of at least
// zero. Rounded shapes and icons sit in different slots, so alternating them splits the batch.
void SpriteBatch::Shape(Vec2 lo, Vec2 hi, float radius, Icon icon, const ColorRGBA& color) {
    UseTexture(icon == Icon::None ? kRounded : kIcons);
    const Vec2 half = (hi - lo) * 0.5f;
    // The same for all six vertices, so it reaches every pixel unchanged. From (10, 10) to (50,
    // 30) the half size is (20, 10), and a radius of 100 is cut to 10, which makes a pill.
    const Vec4 shape(half, std::clamp(radius, 0.0f, std::min(half.x, half.y)), static_cast<float>(icon));
    const Vec3 corners[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    // In place of texture coordinates, each corner carries its offset from the middle in pixels,
    // here from (-20, -10) to (20, 10) for that same rectangle.
    const Vec2 offsets[4] = {-half, {half.x, -half.y}, half, {-half.x, half.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(
            {corners[static_cast<std::size_t>(i)], offsets[static_cast<std::size_t>(i)], color, shape});
}

const SpriteBatch::Filler& SpriteBatch::FillerFor(unsigned texture) const {
    switch (texture) {
        case kRounded:
            return rounded_;
        case kIcons:
            return icons_;
        case kDisc:
            return disc_;
        case kBlot:
            return blot_;
        default:
            // The white texture's name is known only at run time, so it cannot be a case label.
            return texture == white_ ? plain_ : textured_;
    }
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) return;
    glDisable(GL_CULL_FACE);  // flat things are seen from either side
    const Filler& filler = FillerFor(texture_);
    filler.Use();
    NoteDrawState(filler.program);
    // Uniforms belong to a program, so the matrix is sent on each flush to whichever one was
    // chosen.
    glUniformMatrix4fv(filler.viewProjectionLocation, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glActiveTexture(GL_TEXTURE0);
    // Markers are not texture names and must not reach GL, so everything but the textured program
    // gets the white texel bound.
    glBindTexture(GL_TEXTURE_2D, &filler == &textured_ ? texture_ : white_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

// The pointers lead into this batch and last only as long as it does.
void SpriteBatch::ListPrograms(std::vector<const GlProgram*>& out) const {
    for (const Filler* filler : {&textured_, &plain_, &rounded_, &icons_, &disc_, &blot_})
        out.push_back(&filler->program);
}

// Leaves the gathered vertices alone, using only the GL buffer, which Flush refills anyway. The
// matrix is not set: three equal corners land on one point whatever it holds.
int SpriteBatch::Prime(int filler) {
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // One triangle with its corners on one point: no pixel is touched.
    const SpriteVertex point{};
    const SpriteVertex triangle[3] = {point, point, point};
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STREAM_DRAW);
    // The same order as ListPrograms. The remainder below wraps larger numbers, so 6 is the
    // textured program again.
    const Filler* fillers[] = {&textured_, &plain_, &rounded_, &icons_, &disc_, &blot_};
    const Filler& chosen = *fillers[static_cast<std::size_t>(filler) % std::size(fillers)];
    chosen.Use();
    const bool met = NoteDrawState(chosen.program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    return met ? 1 : 0;
}

}  // namespace engine
