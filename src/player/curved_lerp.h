#pragma once
// CurvedLerp: a value between `min` and `max` shaped by a curve over one hop. A disabled one
// yields 1, which leaves a scale untouched.
#include "platform/curve.h"
#include "platform/fields.h"

namespace FSM {

struct CurvedLerp {
    bool enabled = true;
    float min = 0;  // at curve value 0
    engine::Curve curve;
    float max = 1;  // at curve value 1

    // The curve is clamped to 0..1 first, so the result never leaves min..max.
    float Evaluate(float time) const;

    void Describe(engine::Fields& f) { f("enabled", enabled)("min", min)("curve", curve)("max", max); }
};

}  // namespace FSM
