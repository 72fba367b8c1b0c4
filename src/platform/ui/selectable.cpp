/*
 * Describes the interactable flag and combines it with the component's active state and its
 * effective canvas group.
 */
#include "platform/ui/selectable.h"

#include "platform/fields.h"
#include "platform/ui/canvas_group.h"

namespace engine {

void Selectable::Describe(Fields& f) {
    f("interactable", interactable);
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveOf(gameObject()).interactable;
}

}  // namespace engine
