/*
 * Keeps a number within a range and moves the fill and handle to match. Presses and drags go
 * through FollowPointer, which turns the horizontal position into a value for SetValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"

namespace engine {

void Slider::Describe(Fields& f) {
    Selectable::Describe(f);
    f("onValueChanged", onValueChanged);
    f("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("value", value_);
    f("fillRect", fillRect)("handleRect", handleRect);
}

float Slider::Constrain(float raw) const {
    // std::clamp needs its low bound first, so the ends are sorted and a reversed range works too.
    const float clamped = std::clamp(raw, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::nearbyint(clamped) : clamped;
}

void Slider::SetValue(float newValue) {
    const float before = value();
    SetValueWithoutNotify(newValue);
    // Both sides are constrained values, so with wholeNumbers a move from 3 to 3.2 raises no
    // event. Handlers run after the anchors are updated.
    if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValueWithoutNotify(float newValue) {
    value_ = Constrain(newValue);
    ShowValue();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero.
    return maxValue == minValue ? 0 : Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEventData& data) {
    FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    FollowPointer(data.position);
}

void Slider::FollowPointer(Vec2 screenPosition) {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!IsInteractable() || !own) return;
    const Rect track = own->screenRect();
    if (track.size.x <= 0) return;
    const float along = Clamp01((screenPosition.x - track.min.x) / track.size.x);
    // With a range of 10 to 20, a pointer a quarter of the way along gives 12.5.
    SetValue(minValue + (maxValue - minValue) * along);
}

void Slider::OnEnable() {
    ShowValue();
}

void Slider::ShowValue() {
    const float at = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0;
        fillRect->anchorMax.x = at;
    }
    if (handleRect) handleRect->anchorMin.x = handleRect->anchorMax.x = at;
}

}  // namespace engine
