#pragma once
// Slider: a value between minValue and maxValue, set by code or by the player dragging along
// the slider's rectangle from left (minValue) to right (maxValue). The value always stays within
// the range and is a whole number when wholeNumbers is set, even after the range changes.
//
// fillRect (stretched from the left edge to the value) and handleRect (standing at the value)
// show it: their horizontal anchors follow the value's position in the range.
#include "platform/bound_event.h"
#include "platform/ref.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    static constexpr const char* TypeName = "Slider";
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    BoundEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    void Describe(Fields& f) override;

    float value() const { return Constrain(value_); }
    // Notifies onValueChanged with the constrained value when it changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // Where the value stands in the range, 0 at minValue and 1 at maxValue.
    float normalizedValue() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    float Constrain(float raw) const;
    void FollowPointer(Vec2 screenPosition);
    void ShowValue();
    float value_ = 0;
};

}  // namespace engine
