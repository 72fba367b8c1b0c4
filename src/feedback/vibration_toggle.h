#pragma once
// VibrationToggle: the button that flips the vibration switch and shows its state with two
// visuals. The vibration manager it is linked to stores the switch.
//
// The switch is authored as "isEnabled": "enabled" is every component's own on/off flag.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

class VibrationToggle : public engine::Component {
public:
    static inline engine::Event<bool> VibrationEnabledStateChangedEvent;

    engine::Ref<engine::SceneObject> enabledState;
    engine::Ref<engine::SceneObject> disabledState;
    bool isEnabled = true;
    engine::Event<bool> ValueChangedEvent;

    void Describe(engine::Fields& f) override;

    bool Enabled() const { return isEnabled; }
    // Shows the new state; announces nothing.
    void Enabled(bool value) {
        isEnabled = value;
        Refresh();
    }
    void Refresh();

protected:
    void Start() override;

private:
    void OnClick();
};
