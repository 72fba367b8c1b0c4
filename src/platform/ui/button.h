#pragma once
// Button: raises onClick when pressed and released over it while it is interactable.
#include "platform/bound_event.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    static constexpr const char* TypeName = "Button";
    BoundEvent<> onClick;

    void Describe(Fields& f) override;
    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
