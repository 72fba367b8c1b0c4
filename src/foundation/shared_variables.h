#pragma once
// The kinds of shared variable that components bind to. A text variable that was never authored
// holds the empty text: there is no separate "absent" text.
#include <string>

#include "foundation/variable_base.h"
#include "platform/math.h"

class BoolVariable : public VariableBase<BoolVariable, bool> {
public:
    static constexpr const char* TypeName = "BoolVariable";
};
class IntVariable : public VariableBase<IntVariable, int> {
public:
    static constexpr const char* TypeName = "IntVariable";
};
class FloatVariable : public VariableBase<FloatVariable, float> {
public:
    static constexpr const char* TypeName = "FloatVariable";
};
class StringVariable : public VariableBase<StringVariable, std::string> {
public:
    static constexpr const char* TypeName = "StringVariable";
};
class VectorVariable : public VariableBase<VectorVariable, engine::Vec3> {
public:
    static constexpr const char* TypeName = "VectorVariable";
};
