#pragma once
// The measures designers read colours with: WCAG relative luminance and contrast ratio, CIE
// L*a*b* (D65) and the CIE76 difference; and the shipped data assets, loaded as the game loads them.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace test_support {

inline float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float Luminance(const engine::ColorRGBA& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// 4.5 is what a label of ordinary size needs.
inline float ContrastRatio(const engine::ColorRGBA& a, const engine::ColorRGBA& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

using Lab = std::array<float, 3>;

// L*a*b* of a colour given in linear RGB.
inline Lab LabOfLinear(float r, float g, float b) {
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76: about 2 is the least anyone notices, 30 is plainly apart.
inline float DeltaE(const Lab& a, const Lab& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
inline float ColorDifference(const engine::ColorRGBA& a, const engine::ColorRGBA& b) {
    return DeltaE(LabOfLinear(Linear(a.r), Linear(a.g), Linear(a.b)),
                  LabOfLinear(Linear(b.r), Linear(b.g), Linear(b.b)));
}

// A data asset of the shipped game (the types registered once per process).
template <class T>
std::shared_ptr<T> LoadShipped(const std::string& path) {
    static const bool registered = [] {
        RegisterGameTypes(engine::TypeRegistry::Instance());
        return true;
    }();
    (void)registered;
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    return engine::Assets::Load<T>(path);
}

}  // namespace test_support
