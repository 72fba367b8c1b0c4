#pragma once
// The kinds of shared variable that components bind to. A text variable that was never authored
// holds the empty text: there is no separate "absent" text.
#include <string>

#include "foundation/variable_base.h"
#include "platform/math.h"

class BoolVariable : public VariableBase<BoolVariable, bool> {};
class IntVariable : public VariableBase<IntVariable, int> {};
class FloatVariable : public VariableBase<FloatVariable, float> {};
class StringVariable : public VariableBase<StringVariable, std::string> {};
class VectorVariable : public VariableBase<VectorVariable, engine::Vec3> {};
