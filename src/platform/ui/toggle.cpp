/*
 * Flips a stored flag on clicks and enables or disables the graphic to match before onValueChanged
 * is invoked.
 */
#include "platform/ui/toggle.h"

#include "platform/fields.h"

namespace engine {

void Toggle::Describe(Fields& f) {
    Selectable::Describe(f);
    f("onValueChanged", onValueChanged);
    f("isOn", isOn_)("graphic", graphic);
}

void Toggle::SetIsOn(bool on) {
    // Stops a handler that sets the same state again from looping.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace engine
