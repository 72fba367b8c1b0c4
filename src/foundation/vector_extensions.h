#pragma once
// Vector helpers: points between spaces, snapping to the dominant axis, axis-wise arithmetic.
#include <utility>

#include "platform/math.h"
#include "platform/transform.h"

namespace VectorExtensions {

// A placement given as (position, rotation), without a scene object.
using Pose = std::pair<engine::Vec3, engine::Quat>;

engine::Vec3 ToWorldPoint(const engine::Vec3& localPoint, const engine::Transform& transform);
engine::Vec3 ToLocalPoint(const engine::Vec3& worldPoint, const engine::Transform& transform);

// |value - a| / |b - a|: neither clamped nor projected onto the line through a and b.
float InverseLerp(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& value);

// The unit axis of the component with the largest magnitude (the first of equal ones, x before y
// before z), signed like it; zero counts as positive, so (0, 0, 0) gives (1, 0, 0).
engine::Vec3 SnapVector(const engine::Vec3& vector);
engine::Axis AxisFromVector(const engine::Vec3& vector);

// Zero except on `axis`, where it holds vectorB's component minus vectorA's.
engine::Vec3 GetOffsetOnAxis(const engine::Vec3& vectorA, const engine::Vec3& vectorB, engine::Axis axis);
engine::Vec3 MultiplyAxiswise(const engine::Vec3& vectorA, const engine::Vec3& vectorB);

engine::Vec3 TransformPoint(const Pose& pose, const engine::Vec3& localPoint);
engine::Vec3 InverseTransformPoint(const Pose& pose, const engine::Vec3& worldPoint);

}  // namespace VectorExtensions
