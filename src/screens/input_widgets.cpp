/*
 * Each widget finds the control on its own object and copies that control's changes into a
 * variable. The slider and toggle widgets try to bind on creation and then every frame until the
 * control exists; bound_ ends the retries, so the listener is added once. The button widget looks
 * only on creation and logs an error when it finds no Button.
 */
#include "screens/input_widgets.h"

#include <cmath>

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "screens/widget_numbers.h"

void SliderToVariable::Describe(engine::Fields& f) {
    f("intVariable", intVariable)("floatVariable", floatVariable);
    f("snapToNearestMultiple", snapToNearestMultiple)("multipleOf", multipleOf);
}

float SliderToVariable::Snapped(float value) const {
    // The negated comparison also turns away a NaN, and an infinite multiple would give infinity
    // times 0, again a NaN. With a multiple of 0.25, 0.6 / 0.25 = 2.4 rounds to 2 and returns 0.5.
    if (!snapToNearestMultiple || !(multipleOf > 0) || !std::isfinite(multipleOf)) return value;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return multipleOf * std::nearbyint(value / multipleOf);
}

void SliderToVariable::OnCreate() {
    Bind();
}

// A slider added to the object later is bound as soon as it is there.
void SliderToVariable::Update() {
    if (!bound_) Bind();
}

void SliderToVariable::Bind() {
    slider = GetComponent<engine::Slider>();
    if (!slider) return;
    bound_ = true;
    if (WholeNumbers()) {
        if (intVariable) slider->SetValue(static_cast<float>(intVariable->Value()));
    } else if (floatVariable) {
        // Only the slider takes the snapped value here; the variable itself is not written until
        // the slider reports a change.
        slider->SetValue(Snapped(floatVariable->Value()));
    }
    Subscribe<&SliderToVariable::OnSliderValueChanged>(slider->onValueChanged.listeners());
}

void SliderToVariable::OnSliderValueChanged(float) {
    if (!slider) return;
    const float value = slider->value();
    // The mode is asked again on each change, so a slider switched to whole numbers later starts
    // writing the other variable.
    if (WholeNumbers()) {
        if (intVariable) intVariable->SetValue(TruncateToInt(value));
    } else if (floatVariable) {
        floatVariable->SetValue(Snapped(value));
    }
}

void ToggleToVariable::Describe(engine::Fields& f) {
    f("boolVariable", boolVariable);
}

void ToggleToVariable::OnCreate() {
    Bind();
}

void ToggleToVariable::Update() {
    if (!bound_) Bind();
}

void ToggleToVariable::Bind() {
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    bound_ = true;
    // Set before subscribing, so this first change does not come back as a write to the variable.
    if (boolVariable) toggle->SetIsOn(boolVariable->Value());
    Subscribe<&ToggleToVariable::OnToggleValueChanged>(toggle->onValueChanged.listeners());
}

void ToggleToVariable::OnToggleValueChanged(bool on) {
    if (boolVariable) boolVariable->SetValue(on);
}

void ButtonToVariable::Describe(engine::Fields& f) {
    f("boolVariable", boolVariable);
}

void ButtonToVariable::OnCreate() {
    button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error(gameObject().Path() + ": ButtonToVariable needs a Button on its object", this);
        return;
    }
    Subscribe<&ButtonToVariable::OnClick>(button->onClick.listeners());
}

void ButtonToVariable::OnClick() {
    if (boolVariable) boolVariable->SetValue(!boolVariable->Value());
}
