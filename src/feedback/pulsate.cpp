/*
 * Each DoPulse starts a routine that scales the object between its resting size and a swollen one,
 * one step per frame.
 */
#include "feedback/pulsate.h"

#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"

void Pulsate::Describe(engine::Fields& f) {
    f("amplitude", amplitude)("initialScale", initialScale)("curve", curve)("duration", duration);
}

void Pulsate::OnCreate() {
    initialScale = transform().localScale();
}

void Pulsate::DoPulse() {
    if (gameObject().activeInHierarchy()) StartRoutine(Pulse());
}

engine::Routine Pulsate::Pulse() {
    const engine::Vec3 swollen = initialScale + initialScale * amplitude;
    for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
        transform().SetLocalScale(engine::Lerp(initialScale, swollen, curve.Evaluate(t / duration)));
        co_await engine::NextFrame();
    }
    // The loop stops once t reaches duration, before the curve's end is drawn, so the exact
    // resting scale is written here.
    transform().SetLocalScale(initialScale);
}
