#pragma once
// SwitchButton: a button that flips an on/off switch and shows it with two visuals, one object
// for each state. The switches of the settings screen (sound, vibration) are made of it; each
// says what flipping means.
//
// The switch is authored as "isEnabled": "enabled" is every component's own on/off flag.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

class SwitchButton : public engine::Component {
public:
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
    // Listens to the Button on the same object and shows the switch as it stands.
    void Start() override;
    // After a press has flipped the switch and shown it: act on it and announce it.
    virtual void Switched() = 0;

private:
    void OnClick();
};
