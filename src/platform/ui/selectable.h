#pragma once
// Selectable: the shared part of the widgets a player presses (buttons, toggles, sliders).
#include "platform/component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    void Describe(Fields& f) override;

    // Takes presses now: interactable itself, active and enabled, and not switched off by any
    // canvas group above it.
    bool IsInteractable() const;
};

}  // namespace engine
