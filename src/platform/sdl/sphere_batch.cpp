#include "platform/sdl/sphere_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// The quad stands across the sphere's centre, square to the ray from the eye to it, and is as
// big as the cone from the eye round the sphere's bounding ball is there. The rays through it
// are worked out per corner: in the sphere's own space they are straight lines, so the
// rasteriser's perspective-correct interpolation gives every pixel its exact ray.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 centreAndHalfSize;
layout(location = 2) in vec3 inverseModel0;
layout(location = 3) in vec3 inverseModel1;
layout(location = 4) in vec3 inverseModel2;
layout(location = 5) in vec3 normalMatrix0;
layout(location = 6) in vec3 normalMatrix1;
layout(location = 7) in vec3 normalMatrix2;
layout(location = 8) in vec4 baseColor;
layout(location = 9) in vec4 shadeAndGloss;
uniform mat4 viewProjection;
uniform vec3 cameraPosition;
uniform vec3 cameraUp;
uniform vec3 toLight;
out vec3 vRay;       // in the sphere's space, from the eye to this point of the quad
out vec3 vToEye;     // in the world, the way to the eye from here (unit length)
out vec3 vHalf;      // half-way between that and the light (unit length)
out vec2 vClipDepth; // this point's clip-space z and w
flat out vec3 vEye;  // in the sphere's space, where the eye is
flat out vec3 vNormalMatrix0;
flat out vec3 vNormalMatrix1;
flat out vec3 vNormalMatrix2;
flat out vec4 vBase;
flat out vec4 vShadeAndGloss;
void main() {
    vec3 centre = centreAndHalfSize.xyz;
    vec3 forward = normalize(centre - cameraPosition);
    vec3 right = normalize(cross(cameraUp, forward));
    vec3 up = cross(forward, right);
    vec3 world = centre + (right * corner.x + up * corner.y) * centreAndHalfSize.w;
    mat3 inverseModel = mat3(inverseModel0, inverseModel1, inverseModel2);
    vRay = inverseModel * (world - cameraPosition);
    vEye = inverseModel * (cameraPosition - centre);
    // Across a ball the way to the eye turns by a few degrees at most: per corner is enough.
    vToEye = normalize(cameraPosition - world);
    vHalf = normalize(toLight + vToEye);
    vNormalMatrix0 = normalMatrix0;
    vNormalMatrix1 = normalMatrix1;
    vNormalMatrix2 = normalMatrix2;
    vBase = baseColor;
    vShadeAndGloss = shadeAndGloss;
    gl_Position = viewProjection * vec4(world, 1.0);
    vClipDepth = gl_Position.zw;
})";

// The meshes' glossy toy plastic (the lit program in scene_renderer.cpp), all of it per pixel
// here: the ramp from shade to base, the darker underside, the rim and the specular spot.
constexpr const char* kFragmentShader = R"(
in vec3 vRay;
in vec3 vToEye;
in vec3 vHalf;
in vec2 vClipDepth;
flat in vec3 vEye;
flat in vec3 vNormalMatrix0;
flat in vec3 vNormalMatrix1;
flat in vec3 vNormalMatrix2;
flat in vec4 vBase;
flat in vec4 vShadeAndGloss;
uniform vec2 eyeClipDepth;  // the eye's own clip-space z and w
uniform vec3 toLight;
uniform vec3 rimColor;
out vec4 fragColor;
void main() {
    // Where the ray first meets the sphere of diameter one round the origin: eye + t * ray.
    float a = dot(vRay, vRay), b = dot(vEye, vRay), c = dot(vEye, vEye) - 0.25;
    float reach = b * b - a * c;
    if (reach < 0.0) discard;
    float t = (-b - sqrt(reach)) / a;
    vec3 n = normalize(mat3(vNormalMatrix0, vNormalMatrix1, vNormalMatrix2) * (vEye + vRay * t));
    float edge = 1.0 - max(dot(n, vToEye), 0.0);  // the hit lies on the same ray: the same way to the eye
    float ramp = smoothstep(-0.45, 0.35, dot(n, toLight));
    float underside = mix(0.8, 1.0, smoothstep(-0.9, 0.0, n.y));
    vec3 color = mix(vShadeAndGloss.rgb, vBase.rgb, ramp) * underside + rimColor * (edge * edge * edge * 0.6);
    float spot = smoothstep(0.975, 0.995, dot(n, vHalf));
    fragColor = vec4(mix(color, vec3(1.0), spot * vShadeAndGloss.a), vBase.a);
    // Clip space is linear along the ray too: the hit's depth from the eye's and the quad's.
    vec2 clip = mix(eyeClipDepth, vClipDepth, t);
    gl_FragDepth = clamp(0.5 + 0.5 * clip.x / clip.y, 0.0, 1.0);
})";

// The quad is a square with its corners cut off, an octagon round the outline's circle: a fifth
// fewer pixels for nothing than the square. Its corners, in the order a strip of triangles takes
// them.
constexpr float kCut = 0.41421356f;  // tan 22.5°
constexpr float kCorners[] = {1, kCut, 1, -kCut, kCut, 1, kCut, -1, -kCut, 1, -kCut, -1, -1, kCut, -1, -kCut};

// How much larger than the outline the quad is, so no edge pixel falls outside it.
constexpr float kQuadMargin = 1.02f;

}  // namespace

SphereBatch::SphereBatch() : program_("lit spheres", kVertexShader, kFragmentShader) {
    viewProjectionLocation_ = program_.Uniform("viewProjection");
    cameraPositionLocation_ = program_.Uniform("cameraPosition");
    cameraUpLocation_ = program_.Uniform("cameraUp");
    eyeDepthLocation_ = program_.Uniform("eyeClipDepth");
    toLightLocation_ = program_.Uniform("toLight");
    rimColorLocation_ = program_.Uniform("rimColor");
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
        glVertexAttribDivisor(location, 1);
    };
    perInstance(1, 4, offsetof(Instance, centreAndHalfSize));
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

bool SphereBatch::Add(const Mat4& model, const LitColors& colors) {
    const glm::mat3 linear(model);
    const float determinant = glm::determinant(linear);
    if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-12f) return false;
    const Vec3 centre(model[3]);
    // The bounding ball: half the longest axis.
    const float radius =
        0.5f * std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    const float distance = glm::length(centre - cameraPosition_);
    if (!(distance > radius * 1.05f)) return false;
    const float halfSize = kQuadMargin * radius * distance / std::sqrt(distance * distance - radius * radius);
    const glm::mat3 inverse = glm::inverse(linear);
    const glm::mat3 normalMatrix = glm::transpose(inverse);
    Instance instance{Vec4(centre, halfSize),
                      {inverse[0], inverse[1], inverse[2]},
                      {normalMatrix[0], normalMatrix[1], normalMatrix[2]},
                      colors.base,
                      colors.shade};
    instance.shadeAndGloss.a = colors.gloss;
    gathered_.push_back(instance);
    return true;
}

void SphereBatch::Flush() {
    if (gathered_.empty()) return;
    program_.Use();
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(cameraPositionLocation_, 1, glm::value_ptr(cameraPosition_));
    glUniform3fv(cameraUpLocation_, 1, glm::value_ptr(cameraUp_));
    const Vec4 eye = viewProjection_ * Vec4(cameraPosition_, 1.0f);
    glUniform2f(eyeDepthLocation_, eye.z, eye.w);
    glUniform3fv(toLightLocation_, 1, glm::value_ptr(toLight_));
    glUniform3fv(rimColorLocation_, 1, glm::value_ptr(rimColor_));
    glDisable(GL_CULL_FACE);  // the quads face the camera whichever way the world is handed
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gathered_.size() * sizeof(Instance)),
                 gathered_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 8, static_cast<GLsizei>(gathered_.size()));
    glBindVertexArray(0);
    gathered_.clear();
}

}  // namespace engine
