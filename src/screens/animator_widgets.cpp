/*
 * Each frame a variable's value is turned into a step number and eased into an animator's float
 * parameter. Start hashes the parameter's name, and Update then has StepOf pick the step and
 * writes it through that hash. The trigger widget only describes its fields.
 */
#include "screens/animator_widgets.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "screens/widget_numbers.h"

void AnimatorParameterFromNumericVariable::Describe(engine::Fields& f) {
    f("animator", animator)("parameterName", parameterName)("statesCount", statesCount);
    f("variable", variable)("dampTime", dampTime);
}

int AnimatorParameterFromNumericVariable::StepOf(float value) const {
    // In float and in this order, so the steps' edges fall where the designer's table says.
    const float stepSize = 1.0f / static_cast<float>(statesCount);
    // With four states a step is 0.25 wide, so 0.3 gives 1.2 and step 1, while 1.0 gives 4 and is
    // clamped to 3. The inner max keeps the upper bound from dropping below 0, which std::clamp
    // does not allow.
    return std::clamp(FloorToInt(value / stepSize), 0, std::max(statesCount - 1, 0));
}

void AnimatorParameterFromNumericVariable::Start() {
    parameterID = engine::Animator::StringToHash(parameterName);
    if (!animator || !variable)
        engine::Log::Error(
            gameObject().Path() + ": AnimatorParameterFromNumericVariable needs an animator and a variable",
            this);
}

void AnimatorParameterFromNumericVariable::Update() {
    if (!animator || !variable) return;
    parameterValue = static_cast<float>(StepOf(variable->Value()));
    animator->SetFloat(parameterID, parameterValue, dampTime, engine::Time::deltaTime());
}

void AnimatorTriggerFromNumericVariable::Describe(engine::Fields& f) {
    f("animator", animator)("triggers", triggers)("rangeStart", rangeStart)("rangeEnd", rangeEnd);
    f("variable", variable);
}
