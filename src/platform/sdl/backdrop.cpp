/*
 * Paints the picture behind the scene by working out colours on the CPU and letting the GPU blend
 * them. Draw asks ColorAt for the colour at each corner of the grid, then turns the cells into
 * triangles in a buffer it refills on each call. ColorAt starts from the camera's background and
 * mixes in the ground where the view ray meets its plane. GroundOf makes that ground from a model
 * matrix and a material.
 */
#include "platform/sdl/backdrop.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/sdl/draw_states.h"
#include "platform/sdl/shaders.h"
#include "platform/transform.h"

namespace engine {
namespace {

// The picture is a grid of this many cells with a colour worked out at each corner and blended
// across: the vignette and the ground's fade are smooth enough that nobody sees the seams, and the
// pixels cost no more than a flat fill (on a software rasteriser, per-pixel maths over the whole
// screen costs as much as all the balls).
constexpr int kColumns = 12, kRows = 20;

float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

}  // namespace

// The first column is the model's scaled x axis, so half its length is the radius of a quad one
// unit wide: a scale of 8 gives 4. Scale along the other axes is ignored.
Ground Backdrop::GroundOf(const Mat4& model, const Material& material) {
    return {Vec3(model[3]), 0.5f * glm::length(Vec3(model[0])),
            material.HasFloat("_FadeStart") ? material.GetFloat("_FadeStart") : 0.3f,
            material.GetColor("_BaseColor")};
}

ColorRGBA Backdrop::ColorAt(const Camera& camera, const Mat4& inverseViewProjection, const Ground& ground,
                            Vec2 uv) {
    ColorRGBA color = camera.BackgroundAt(uv);
    if (ground.radius <= 0) return color;
    // A point on the far plane, taken back to the world; it is a position only after the divide by
    // w below.
    const Vec4 far = inverseViewProjection * Vec4(uv * 2.0f - 1.0f, 1.0f, 1.0f);
    const Vec3 eye = camera.transform().position();
    const Vec3 ray = Vec3(far) / far.w - eye;
    const float drop = ground.centre.y - eye.y;
    // Past this test ray.y is not zero and the factor below is positive: an eye at height 10 over
    // a ground at 0 gives a drop of -10, and a ray.y of -50 meets it at 0.2 of the ray.
    if (ray.y * drop <= 0) return color;  // looking up at a ground below, or down at one above
    const Vec3 hit = eye + ray * (drop / ray.y);
    const float d = glm::length(Vec2(hit.x - ground.centre.x, hit.z - ground.centre.z)) / ground.radius;
    // With fadeStart 0.3, d = 0.65 is halfway through the fade, so the ground counts with half its
    // alpha; from d = 1 outwards only the backdrop is left.
    return Lerp(color, ColorRGBA{ground.color.r, ground.color.g, ground.color.b, 1},
                ground.color.a * (1 - SmoothStep(ground.fadeStart, 1, d)));
}

Backdrop::Backdrop() : program_("backdrop", shaders::kBackdropVert, shaders::kBackdropFrag) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

Backdrop::~Backdrop() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void Backdrop::Draw(const Camera& camera, const Mat4& viewProjection, const Ground& ground) {
    vertices_.clear();
    const Mat4 inverse = glm::inverse(viewProjection);
    corners_.resize(static_cast<std::size_t>((kColumns + 1) * (kRows + 1)));
    for (int row = 0; row <= kRows; ++row)
        for (int column = 0; column <= kColumns; ++column)
            corners_[static_cast<std::size_t>(row * (kColumns + 1) + column)] =
                ColorAt(camera, inverse, ground,
                        {static_cast<float>(column) / kColumns, static_cast<float>(row) / kRows});
    auto at = [&](int column, int row) {
        return corners_[static_cast<std::size_t>(row * (kColumns + 1) + column)];
    };
    const Vec2 cell(1.0f / kColumns, 1.0f / kRows);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const Vec2 lo = Vec2(static_cast<float>(column), static_cast<float>(row)) * cell, hi = lo + cell;
            const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            const ColorRGBA colors[4] = {at(column, row), at(column + 1, row), at(column + 1, row + 1),
                                         at(column, row + 1)};
            for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[i], colors[i]});
        }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    // This reads the GL state as it stands, so the switches above must be set first; they are
    // still off when Draw returns.
    NoteDrawState(program_);
    glBindVertexArray(vertexArray_);
    // The vertex array does not keep the GL_ARRAY_BUFFER binding, so the upload needs its own.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
}

}  // namespace engine
