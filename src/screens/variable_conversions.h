#pragma once
// Converters between variables, carried for authoring: they hold their references and have no
// behaviour yet (what they are to compute has not been decided; nothing in the game uses them).
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/fields.h"

class BoolFromIntVariableComparison : public engine::Component {
public:
    static constexpr const char* TypeName = "BoolFromIntVariableComparison";
    std::shared_ptr<IntVariable> input;
    std::shared_ptr<BoolVariable> output;

    void Describe(engine::Fields& f) override { f("input", input)("output", output); }
};

class FloatVariableFromIntVariableRemapped : public engine::Component {
public:
    static constexpr const char* TypeName = "FloatVariableFromIntVariableRemapped";
    std::shared_ptr<IntVariable> input;
    std::shared_ptr<FloatVariable> output;

    void Describe(engine::Fields& f) override { f("input", input)("output", output); }
};
