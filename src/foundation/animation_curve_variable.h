#pragma once
// A shared curve. AddValue edits the curve in place, so it notifies nobody.
#include "foundation/variable_base.h"
#include "platform/curve.h"

class AnimationCurveVariable : public VariableBase<AnimationCurveVariable, engine::Curve> {
public:
    static constexpr const char* TypeName = "AnimationCurveVariable";
    float Evaluate(float time) const { return value.Evaluate(time); }
    // Logs "Adding key: <time>, <value>" in the device's number format, then adds a key at
    // (_time, _value) unless the curve already has one at that time.
    void AddValue(float _time, float _value);
};
