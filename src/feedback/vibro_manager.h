#pragma once
// VibroManager: owns the vibration switch, kept in the preference store under "VibroEnabled",
// and is the only place that asks the haptics service for a pulse. A linked VibrationToggle
// shows the switch and flips it.
#include "feedback/haptic_kind.h"
#include "feedback/vibration_toggle.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/ref.h"

class VibroManager : public engine::Component {
public:
    static constexpr const char* TypeName = "VibroManager";
    bool vibrationEnabled = true;  // the switch as played; the stored one from creation on
    engine::Ref<VibrationToggle> toggle;
    engine::Event<bool> VibrationStateChangedEvent;

    void Describe(engine::Fields& f) override { f("vibrationEnabled", vibrationEnabled)("toggle", toggle); }

    // The stored switch: on when nothing is stored, else on exactly when 1 is stored.
    static bool VibrationEnabled();
    // Stores a changed switch and announces it; the value already stored changes nothing.
    void SetVibrationEnabled(bool value);

    // A pulse of `kind` when the switch is on, with no fallback to a plain vibration.
    void Vibrate(HapticKind kind);
    // Stores the switch field and shows it on the toggle (for editor bindings).
    void OnVibrationFlagChanged();
    // One plain device vibration (some platforms want one before they grant haptics).
    void AndroidRequirement();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
