#pragma once
// Curve: authored keyframes evaluated by cubic Hermite interpolation between neighbouring keys,
// and clamped to the first and last key's values outside them.
//
// A key's tangents are either given (in/out slopes) or smooth: an inner smooth key takes the
// slope through its two neighbours, an end key is flat. Linear keys take the slope of the
// segment on each side, so a curve of linear keys is a polyline. A segment with an infinite
// tangent on either side holds the left key's value up to the right key (a step).
#include <cstddef>
#include <vector>

namespace engine {

enum class TangentMode { Smooth, Linear, Explicit };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key (used when mode is Explicit)
    float outTangent = 0;  // slope leaving the key (used when mode is Explicit)
    TangentMode mode = TangentMode::Smooth;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);  // sorted by time; keys of equal time keep their order
    // Two smooth keys, flat at both ends: eases from (t0, v0) to (t1, v1).
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);  // one key: the same value at every time

    float Evaluate(float time) const;

    // Inserts a smooth key at its place in time order and returns its index; a curve that
    // already holds a key at exactly that time is left unchanged and -1 is returned.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);

    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t length() const { return keys_.size(); }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    void SortKeys();
    float OutSlope(std::size_t i) const;
    float InSlope(std::size_t i) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
