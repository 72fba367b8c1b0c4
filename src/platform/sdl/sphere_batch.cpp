/*
 * Gathers ellipsoids on the CPU and draws them all in one instanced call. Begin stores the camera
 * and light and must come before Add, which sizes each quad from the camera position; Flush
 * uploads the records, draws them and empties the list. The constructor, the draws and the
 * destructor all need the GL context current.
 */
#include "platform/sdl/sphere_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include "platform/sdl/draw_states.h"
#include "platform/sdl/shaders.h"

namespace engine {
namespace {

// The quad is a square with its corners cut off, an octagon round the outline's circle: a fifth
// fewer pixels for nothing than the square. Its corners, in the order a strip of triangles takes
// them.
constexpr float kCut = 0.41421356f;  // tan 22.5°
// Each edge touches the unit circle: the cut from (1, 0.414) to (0.414, 1) lies 1.414 / √2 = 1
// from the middle. The points zigzag from right to left, so eight of them make six triangles.
constexpr float kCorners[] = {1, kCut, 1, -kCut, kCut, 1, kCut, -1, -kCut, 1, -kCut, -1, -1, kCut, -1, -kCut};

// How much larger than the outline the quad is, so no edge pixel falls outside it.
constexpr float kQuadMargin = 1.02f;

}  // namespace

SphereBatch::SphereBatch() : program_("lit spheres", shaders::kSphereVert, shaders::kSphereFrag) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    auto perInstance = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offset));
        // A divisor of one moves the attribute on once per sphere; with the default of zero it
        // would move on at every corner.
        glVertexAttribDivisor(location, 1);
    };
    perInstance(1, 4, offsetof(Instance, centreAndHalfSize));
    // A 3x3 matrix takes one location per column: 2 to 4 hold the inverse, 5 to 7 the normal
    // matrix. These numbers must agree with the vertex shader.
    for (GLuint column = 0; column < 3; ++column) {
        perInstance(2 + column, 3, offsetof(Instance, inverseModel) + column * sizeof(Vec3));
        perInstance(5 + column, 3, offsetof(Instance, normalMatrix) + column * sizeof(Vec3));
    }
    perInstance(8, 4, offsetof(Instance, base));
    perInstance(9, 4, offsetof(Instance, shadeAndGloss));
    glBindVertexArray(0);
}

SphereBatch::~SphereBatch() {
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &corners_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void SphereBatch::Begin(const Mat4& viewProjection, const Vec3& cameraPosition, const Vec3& cameraUp,
                        const Vec3& toLight, const Vec3& rimColor) {
    gathered_.clear();
    viewProjection_ = viewProjection;
    cameraPosition_ = cameraPosition;
    cameraUp_ = cameraUp;
    toLight_ = toLight;
    rimColor_ = rimColor;
}

// Needs this frame's Begin first. It also returns false for a matrix that is flat or not finite,
// since that has no usable inverse.
bool SphereBatch::Add(const Mat4& model, const LitColors& colors) {
    const glm::mat3 linear(model);
    const float determinant = glm::determinant(linear);
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f) return false;
    const Vec3 centre(model[3]);
    // The bounding ball: half the longest axis.
    const float radius =
        0.5f * std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    const float distance = glm::length(centre - cameraPosition_);
    // Keeps the root below well above zero. Written as a negation so that a distance that is not a
    // number is turned away too.
    if (!(distance > radius * 1.05f)) return false;
    // Half the width of the cone of sight lines touching the ball, where it crosses the plane
    // through the centre. Perspective makes this wider than the ball: radius 0.5 at distance 1
    // gives 0.5 / √0.75 = 0.577, or 0.589 with the margin.
    const float halfSize = kQuadMargin * radius * distance / std::sqrt(distance * distance - radius * radius);
    const glm::mat3 inverse = glm::inverse(linear);
    const glm::mat3 normalMatrix = glm::transpose(inverse);
    Instance instance{Vec4(centre, halfSize),
                      {inverse[0], inverse[1], inverse[2]},
                      {normalMatrix[0], normalMatrix[1], normalMatrix[2]},
                      colors.base,
                      colors.shade};
    // The shade colour's own alpha is overwritten here and plays no part in the drawing.
    instance.shadeAndGloss.a = colors.gloss;
    gathered_.push_back(instance);
    return true;
}

void SphereBatch::Flush() {
    if (gathered_.empty()) return;
    if (!program_.built()) {
        viewProjectionLocation_ = program_.Uniform("viewProjection");
        cameraPositionLocation_ = program_.Uniform("cameraPosition");
        cameraUpLocation_ = program_.Uniform("cameraUp");
        eyeDepthLocation_ = program_.Uniform("eyeClipDepth");
        toLightLocation_ = program_.Uniform("toLight");
        rimColorLocation_ = program_.Uniform("rimColor");
    }
    program_.Use();
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(cameraPositionLocation_, 1, glm::value_ptr(cameraPosition_));
    glUniform3fv(cameraUpLocation_, 1, glm::value_ptr(cameraUp_));
    // The transform is linear, so a point along a ray has the eye's clip z and w plus those of its
    // offset. The eye's share is the same for the whole draw and is worked out once.
    const Vec4 eye = viewProjection_ * Vec4(cameraPosition_, 1.0f);
    glUniform2f(eyeDepthLocation_, eye.z, eye.w);
    glUniform3fv(toLightLocation_, 1, glm::value_ptr(toLight_));
    glUniform3fv(rimColorLocation_, 1, glm::value_ptr(rimColor_));
    glDisable(GL_CULL_FACE);  // the quads face the camera whichever way the world is handed
    NoteDrawState(program_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gathered_.size() * sizeof(Instance)),
                 gathered_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 8, static_cast<GLsizei>(gathered_.size()));
    glBindVertexArray(0);
    gathered_.clear();
}

// Goes through Flush so that the real program and vertex layout are used. The assignment replaces
// whatever was gathered, so call it only when no spheres are waiting.
int SphereBatch::Prime() {
    const int before = DrawStatesSeen();
    gathered_.assign(1, Instance{});  // a sphere of no size: its octagon is a point
    Flush();
    return DrawStatesSeen() - before;
}

}  // namespace engine
