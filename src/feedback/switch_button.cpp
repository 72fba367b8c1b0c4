/*
 * A click flips isEnabled, redraws the two state objects and then calls Switched, where a derived
 * class such as SoundsToggle stores and applies the value. A derived Start must set isEnabled
 * before calling this one, which draws the first state.
 */
#include "feedback/switch_button.h"

#include "platform/fields.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"

void SwitchButton::Describe(engine::Fields& f) {
    f("enabledState", enabledState)("disabledState", disabledState)("isEnabled", isEnabled);
}

void SwitchButton::Refresh() {
    if (enabledState) enabledState->SetActive(isEnabled);
    if (disabledState) disabledState->SetActive(!isEnabled);
}

void SwitchButton::Start() {
    if (engine::Button* button = GetComponent<engine::Button>())
        Subscribe<&SwitchButton::OnClick>(button->onClick.listeners());
    else
        engine::Log::Error(gameObject().Path() + ": " + engine::TypeRegistry::Instance().NameOf(*this) +
                               " needs a Button on its object",
                           this);
    Refresh();
}

void SwitchButton::OnClick() {
    isEnabled = !isEnabled;
    Refresh();
    // Called last, so the override already sees the new value.
    Switched();
}
