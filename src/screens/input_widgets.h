#pragma once
// Widgets that carry a player's input into a variable: a slider's value, a toggle's state, a
// button's clicks. The binding is one way once made: the element starts from the variable, then
// only the element writes it; a change made to the variable elsewhere does not move the element.
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

// A slider set to whole numbers drives `intVariable` (the value truncated toward zero); any
// other drives `floatVariable`, snapped to the nearest multiple of `multipleOf` (halves to the
// even one) when `snapToNearestMultiple` is set. A `multipleOf` of 0 or below snaps nothing.
class SliderToVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "SliderToVariable";
    engine::Ref<engine::Slider> slider;  // the Slider on this object, taken until there is one
    std::shared_ptr<IntVariable> intVariable;
    std::shared_ptr<FloatVariable> floatVariable;
    bool snapToNearestMultiple = false;
    float multipleOf = 0.005f;

    void Describe(engine::Fields& f) override;

    bool WholeNumbers() const { return slider && slider->wholeNumbers; }
    float Snapped(float value) const;

protected:
    void OnCreate() override;
    void Update() override;

private:
    // Sets the slider from the variable, then listens to it: the first setting writes nothing back.
    void Bind();
    void OnSliderValueChanged(float);
    bool bound_ = false;
};

class ToggleToVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "ToggleToVariable";
    std::shared_ptr<BoolVariable> boolVariable;
    engine::Ref<engine::Toggle> toggle;  // the Toggle on this object, taken until there is one

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void Update() override;

private:
    void Bind();
    void OnToggleValueChanged(bool on);
    bool bound_ = false;
};

// Each click flips the variable.
class ButtonToVariable : public engine::Component {
public:
    static constexpr const char* TypeName = "ButtonToVariable";
    std::shared_ptr<BoolVariable> boolVariable;
    engine::Ref<engine::Button> button;  // the Button on this object, taken on creation

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    void OnClick();
};
