/*
 * The colour captured in OnCreate is the base for everything here: each pulse blends away from it
 * and ends on it, and Initialize puts it back.
 */
#include "feedback/pulsate_image_color.h"

#include "platform/scene_object.h"
#include "platform/time.h"

void PulsateImageColor::Describe(engine::Fields& f) {
    f("image", image)("initialColor", initialColor)("targetColor", targetColor)("curve", curve);
    f("duration", duration);
}

void PulsateImageColor::OnCreate() {
    ReinitializedOnLevelLoad::OnCreate();
    if (image) initialColor = image->color;
}

void PulsateImageColor::DoPulse() {
    if (gameObject().activeInHierarchy()) StartRoutine(Pulse());
}

void PulsateImageColor::Initialize() {
    if (image) image->color = initialColor;
}

engine::Routine PulsateImageColor::Pulse() {
    for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
        // The image is checked and targetColor read anew on every step, since either may change
        // between frames.
        if (image) image->color = engine::Lerp(initialColor, targetColor, curve.Evaluate(t / duration));
        co_await engine::NextFrame();
    }
    if (image) image->color = initialColor;
}
