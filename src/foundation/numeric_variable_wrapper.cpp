/*
 * Reads the selected variable as a float and fits it to the matching range. The type is tested
 * separately for the value and for each end, and the remapping and clamping work on floats alone.
 */
#include "foundation/numeric_variable_wrapper.h"

float NumericVariableWrapper::Value_Raw() const {
    // The selected variable must be set, as the pointer is not tested.
    return IsInt() ? static_cast<float>(intVariable->Value()) : floatVariable->Value();
}

float NumericVariableWrapper::RangeStart() const {
    return IsInt() ? static_cast<float>(rangeStartInt) : rangeStartFloat;
}

float NumericVariableWrapper::RangeEnd() const {
    return IsInt() ? static_cast<float>(rangeEndInt) : rangeEndFloat;
}

float NumericVariableWrapper::Value_Remapped() const {
    const float start = RangeStart();
    const float end = RangeEnd();
    // An empty range would divide by zero below.
    if (start == end) return 0;
    // For a range of 10 to 20, a raw 15 gives 5 / 10 = 0.5.
    const float t = (Value_Raw() - start) / (end - start);
    if (t < 0) return 0;
    if (t > 1) return 1;
    return t;
}

float NumericVariableWrapper::Value_Clamped() const {
    const float raw = Value_Raw();
    const float start = RangeStart();
    const float end = RangeEnd();
    if (raw < start) return start;
    if (raw > end) return end;
    return raw;
}

void NumericVariableWrapper::Describe(engine::Fields& f) {
    f("type", type)("intVariable", intVariable)("floatVariable", floatVariable);
    f("rangeStartInt", rangeStartInt)("rangeEndInt", rangeEndInt);
    f("rangeStartFloat", rangeStartFloat)("rangeEndFloat", rangeEndFloat);
}
