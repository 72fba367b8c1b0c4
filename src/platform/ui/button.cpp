/*
 * Describes onClick after Selectable's own fields, and drops clicks that arrive while
 * IsInteractable() is false.
 */
#include "platform/ui/button.h"

#include "platform/fields.h"

namespace engine {

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f("onClick", onClick);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
