/*
 * Converts points between spaces and reduces directions to axes, in free functions that keep no
 * state. Conversion comes in two forms: through a scene Transform, or through a bare Pose, which
 * has a position and a rotation but no scale. AxisFromVector builds on SnapVector, so both settle
 * ties alike.
 */
#include "foundation/vector_extensions.h"

#include <cmath>

namespace VectorExtensions {

engine::Vec3 ToWorldPoint(const engine::Vec3& localPoint, const engine::Transform& transform) {
    return transform.TransformPoint(localPoint);
}

engine::Vec3 ToLocalPoint(const engine::Vec3& worldPoint, const engine::Transform& transform) {
    return transform.InverseTransformPoint(worldPoint);
}

// a and b must differ, as their distance is the divisor. Direction is lost: with a at 0 and b at
// 10 on a line, values at 5 and at -5 both give 0.5.
float InverseLerp(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& value) {
    return glm::distance(a, value) / glm::distance(a, b);
}

engine::Vec3 SnapVector(const engine::Vec3& vector) {
    const float ax = std::fabs(vector.x), ay = std::fabs(vector.y), az = std::fabs(vector.z);
    const auto sign = [](float component) { return component >= 0 ? 1.0f : -1.0f; };
    if (ax >= ay && ax >= az) return {sign(vector.x), 0, 0};
    if (ay >= az) return {0, sign(vector.y), 0};
    return {0, 0, sign(vector.z)};
}

engine::Axis AxisFromVector(const engine::Vec3& vector) {
    const engine::Vec3 snapped = SnapVector(vector);
    // The snapped vector holds one component of 1 or -1 and exact zeros, so 0.1 merely tells them
    // apart.
    if (std::fabs(snapped.x) > 0.1f) return engine::Axis::X;
    if (std::fabs(snapped.y) > 0.1f) return engine::Axis::Y;
    return engine::Axis::Z;
}

engine::Vec3 GetOffsetOnAxis(const engine::Vec3& vectorA, const engine::Vec3& vectorB, engine::Axis axis) {
    engine::Vec3 offset{0, 0, 0};
    const auto i = static_cast<glm::length_t>(axis);
    offset[i] = vectorB[i] - vectorA[i];
    return offset;
}

engine::Vec3 MultiplyAxiswise(const engine::Vec3& vectorA, const engine::Vec3& vectorB) {
    return vectorA * vectorB;
}

engine::Vec3 TransformPoint(const Pose& pose, const engine::Vec3& localPoint) {
    return pose.first + pose.second * localPoint;
}

engine::Vec3 InverseTransformPoint(const Pose& pose, const engine::Vec3& worldPoint) {
    // Undoes TransformPoint in reverse order: the position comes off before the rotation is
    // inverted.
    return glm::inverse(pose.second) * (worldPoint - pose.first);
}

}  // namespace VectorExtensions
