#pragma once
// SoundsToggle: the button that switches all of the game's sound on and off and shows the
// switch with two visuals. The switch is kept in the preference store under "SoundsEnabledKey",
// so a player who turned sound off is not greeted by it on the next launch.
//
// The switch is authored as "isEnabled" (its value when nothing is stored): "enabled" is every
// component's own on/off flag.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

class SoundsToggle : public engine::Component {
public:
    static inline engine::Event<bool> SoundsEnabledStateChangedEvent;

    engine::Ref<engine::SceneObject> enabledState;
    engine::Ref<engine::SceneObject> disabledState;
    bool isEnabled = true;
    engine::Event<bool> ValueChangedEvent;

    void Describe(engine::Fields& f) override;

    bool Enabled() const { return isEnabled; }
    // Shows the new state; announces, stores and silences nothing.
    void Enabled(bool value) {
        isEnabled = value;
        Refresh();
    }
    void Refresh();

    // The stored switch; `fallback` when nothing is stored.
    static bool StoredEnabled(bool fallback = true);
    // Mutes the game's audio when the stored switch is off. The game calls it at start-up, before
    // the first sound, whether or not the settings screen has been opened.
    static void ApplyStoredSwitch();

protected:
    void Start() override;

private:
    void OnClick();
};
