#include "platform/render/view_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// In camera space (x right, y up, z forward) a side of the viewport is a plane through the camera:
// the left one holds the points with x = L z, L the tangent of its angle. A sphere is inside it
// when its centre is at least its radius on the inner side. With the camera at p that reads
// p.x - L p.z <= c.x - L c.z - r sqrt(1 + L²), one bound per side from the tightest sphere. The
// two bounds of opposite sides meet at the nearest depth that satisfies both; farther back the
// allowed range of x widens, and its middle centres the spheres.
Vec3 FitSpheresInView(const Quat& rotation, const ViewFit& view, const std::vector<Sphere>& spheres) {
    const float tanV = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    const float tanH = tanV * view.aspect;
    const Vec2 lo = view.viewport.min * 2.0f - 1.0f;
    const Vec2 hi = (view.viewport.min + view.viewport.size) * 2.0f - 1.0f;
    const float left = lo.x * tanH, right = hi.x * tanH, bottom = lo.y * tanV, top = hi.y * tanV;
    const float kLeft = std::sqrt(1 + left * left), kRight = std::sqrt(1 + right * right);
    const float kBottom = std::sqrt(1 + bottom * bottom), kTop = std::sqrt(1 + top * top);

    constexpr float kFar = std::numeric_limits<float>::max();
    float a = kFar, b = kFar, c = kFar, d = kFar, nearest = kFar;
    const Quat toCamera = glm::inverse(rotation);
    for (const Sphere& sphere : spheres) {
        const Vec3 s = toCamera * sphere.centre;
        const float r = sphere.radius;
        a = std::min(a, s.x - left * s.z - r * kLeft);
        b = std::min(b, -s.x + right * s.z - r * kRight);
        c = std::min(c, s.y - bottom * s.z - r * kBottom);
        d = std::min(d, -s.y + top * s.z - r * kTop);
        nearest = std::min(nearest, s.z - r - view.nearClip);
    }
    const float z = std::min({(a + b) / (right - left), (c + d) / (top - bottom), nearest});
    const float x = 0.5f * (a - b + (left + right) * z);
    const float y = 0.5f * (c - d + (bottom + top) * z);
    return rotation * Vec3(x, y, z);
}

}  // namespace engine
