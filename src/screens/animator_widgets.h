#pragma once
// Widgets that drive an animator from a variable.
#include <memory>
#include <string>
#include <vector>

#include "foundation/numeric_variable_wrapper.h"
#include "foundation/shared_variables.h"
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/ref.h"

// A 0-to-1 value picked out in `statesCount` equal steps (0.3 of four states is step 1), eased
// into the animator's float parameter over `dampTime`. A full 1, or anything above, stays on the
// last step: there is no state past it.
class AnimatorParameterFromNumericVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "AnimatorParameterFromNumericVariable";
    engine::Ref<engine::Animator> animator;
    std::string parameterName;
    int statesCount = 1;
    std::shared_ptr<FloatVariable> variable;
    int parameterID = 0;
    float parameterValue = 0;  // the step last written
    float dampTime = 0.1f;

    void Describe(engine::Fields& f) override;

    // The step a value selects, within 0 to statesCount - 1 (0 for a NaN).
    int StepOf(float value) const;

protected:
    void Start() override;
    void Update() override;
};

// Carried for authoring: which triggers a range of the value would fire has not been decided,
// so it does nothing yet.
class AnimatorTriggerFromNumericVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "AnimatorTriggerFromNumericVariable";
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> triggers;
    float rangeStart = 0;
    float rangeEnd = 1;
    NumericVariableWrapper variable;

    void Describe(engine::Fields& f) override;
};
