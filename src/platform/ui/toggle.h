#pragma once
// Toggle: an on/off switch that flips on each click while interactable. Its `graphic` (the
// check mark) is shown exactly while it is on.
#include "platform/bound_event.h"
#include "platform/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    static constexpr const char* TypeName = "Toggle";
    BoundEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    void Describe(Fields& f) override;

    bool isOn() const { return isOn_; }
    // Notifies onValueChanged when the state changes.
    void SetIsOn(bool on);
    // For code that mirrors a state kept elsewhere and must not hear its own echo.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void ShowState();
    bool isOn_ = true;
};

}  // namespace engine
