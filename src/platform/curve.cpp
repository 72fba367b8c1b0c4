#include "platform/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Slope of the straight line between two keys; keys that share a time (possible only when they
// were handed to the constructor that way) give a flat line instead of a division by zero.
float SlopeBetween(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt != 0 ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    SortKeys();
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    Keyframe a{t0, v0};
    Keyframe b{t1, v1};
    a.mode = b.mode = TangentMode::Linear;
    return Curve({a, b});
}

Curve Curve::Constant(float value) {
    return Curve({Keyframe{0, value}});
}

void Curve::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::OutSlope(std::size_t i) const {
    const Keyframe& k = keys_[i];
    switch (k.mode) {
        case TangentMode::Explicit:
            return k.outTangent;
        case TangentMode::Linear:
            return i + 1 < keys_.size() ? SlopeBetween(k, keys_[i + 1]) : 0.0f;
        case TangentMode::Smooth:
            break;
    }
    if (i == 0 || i + 1 >= keys_.size()) return 0.0f;  // the ends of a smooth curve are flat
    return SlopeBetween(keys_[i - 1], keys_[i + 1]);
}

float Curve::InSlope(std::size_t i) const {
    const Keyframe& k = keys_[i];
    switch (k.mode) {
        case TangentMode::Explicit:
            return k.inTangent;
        case TangentMode::Linear:
            return i > 0 ? SlopeBetween(keys_[i - 1], k) : 0.0f;
        case TangentMode::Smooth:
            break;
    }
    return OutSlope(i);  // a smooth key has one tangent on both sides
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // `!(time > first)` also catches NaN, which would otherwise find no segment.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The segment [a, b) holding `time`; a.time < b.time because `time` lies strictly between them.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    std::size_t i = static_cast<std::size_t>(after - keys_.begin()) - 1;
    const Keyframe& a = keys_[i];
    const Keyframe& b = keys_[i + 1];

    float outSlope = OutSlope(i);
    float inSlope = InSlope(i + 1);
    if (std::isinf(outSlope) || std::isinf(inSlope)) return a.value;  // a stepped segment

    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * outSlope * dt + h01 * b.value + h11 * inSlope * dt;
}

int Curve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value});
}

int Curve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    at = keys_.insert(at, key);
    return static_cast<int>(at - keys_.begin());
}

}  // namespace engine
