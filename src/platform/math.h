#pragma once
// The engine's value types. glm does the arithmetic; these names are what the game talks in.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

enum class Axis : int { X = 0, Y = 1, Z = 2 };

struct ColorRGBA {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
    static constexpr ColorRGBA White() { return {1, 1, 1, 1}; }
};

// Colour interpolation with the factor clamped to [0, 1], as every fade in the game wants it.
ColorRGBA Lerp(const ColorRGBA& a, const ColorRGBA& b, float t);

inline constexpr Quat kIdentity{1, 0, 0, 0};

float Clamp01(float v);
float Lerp(float a, float b, float t);             // t clamped to [0, 1]
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
// Steps `current` toward `target` along the straight line, by at most `maxDistance`, stopping on it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual order of a Y-up engine).
Quat EulerDegrees(const Vec3& degrees);
Vec3 ToEulerDegrees(const Quat& q);
// Rotation whose forward (+Z) looks along `forward` with `up` as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat AngleAxis(float degrees, const Vec3& axis);

}  // namespace engine
