#pragma once
// Pulsate: swells the object and lets it return, once per DoPulse, along a designer curve.
// The resting scale is taken when the component is created, so a pulse asked for at any time
// afterwards swells from, and returns to, the authored scale.
#include "platform/component.h"
#include "platform/curve.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/routine.h"

class Pulsate : public engine::Component {
public:
    static constexpr const char* TypeName = "Pulsate";
    engine::Vec3 initialScale{1, 1, 1};
    // Out and back: full swell a third of the way in.
    engine::Curve curve = engine::Curve({{0, 0}, {0.35f, 1}, {1, 0}});
    float duration = 0.4f;  // seconds of game time
    // Pulses whenever the object appears (a screen's title as the screen shows), so a designer
    // needs no event that would have to come after the screen's own.
    bool pulseOnEnable = false;

    void Describe(engine::Fields& f) override;

    // Starts a pulse when the object is active; a running pulse keeps going alongside.
    void DoPulse();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Routine Pulse();

    float amplitude = 0.2f;  // relative growth at full curve: 0.2 is 20 % larger
};
