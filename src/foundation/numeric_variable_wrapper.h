#pragma once
// NumericVariableWrapper: lets a component read an integer or a float variable as a float, raw,
// remapped onto [0, 1] over a range, or clamped to it. Only the variable and the range that
// `type` selects are read; the other pair may stay empty.
#include <array>
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/fields.h"

enum class VariableType { Int = 0, Float = 1 };

template <>
struct engine::EnumNames<VariableType> {
    static constexpr std::array names{"Int", "Float"};
};

struct NumericVariableWrapper {
    VariableType type = VariableType::Int;
    std::shared_ptr<IntVariable> intVariable;
    std::shared_ptr<FloatVariable> floatVariable;
    int rangeStartInt = 0;
    int rangeEndInt = 1;
    float rangeStartFloat = 0;
    float rangeEndFloat = 1;

    bool IsInt() const { return type == VariableType::Int; }
    float Value_Raw() const;
    // (raw - start) / (end - start) clamped to [0, 1]; 0 for an empty range.
    float Value_Remapped() const;
    float Value_Clamped() const;

    void Describe(engine::Fields& f);

private:
    float RangeStart() const;
    float RangeEnd() const;
};
