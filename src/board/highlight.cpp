/*
 * Blends two material colours towards white for a flash. Initialize must run before a blend can
 * show, since SetInterpolator only stores the value while there is no material.
 */
#include "board/highlight.h"

#include "platform/time.h"

namespace {
constexpr const char* kBaseColor = "_BaseColor";
constexpr const char* kShadowColor = "_SColor";
}  // namespace

void Highlight::Describe(engine::Fields& f) {
    f("interpolator", interpolator)("meshRenderer", meshRenderer)("curve", curve);
}

void Highlight::Initialize() {
    if (!meshRenderer) return;
    material = meshRenderer->material();
    initialColor = material->GetColor(kBaseColor);
    initialShadowColor = material->GetColor(kShadowColor);
}

void Highlight::SetInterpolator(float value) {
    interpolator = value;
    if (!material) return;
    const float e = curve.Evaluate(interpolator);
    // Blends from the captured colours, not the current ones, so repeated calls do not add up.
    material->SetColor(kBaseColor, engine::Lerp(initialColor, engine::ColorRGBA::White(), e));
    material->SetColor(kShadowColor, engine::Lerp(initialShadowColor, engine::ColorRGBA::White(), e));
}

void Highlight::DoHighlight() {
    StartRoutine(HighlightFlash());
}

engine::Routine Highlight::HighlightFlash() {
    float t = 0;
    while (t < kFlashDuration) {
        // At t = 0.15 this passes 0.5, half white on the default curve.
        SetInterpolator(t / kFlashDuration);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    SetInterpolator(0);
}
