#pragma once
// PulsateImageColor: blends a UI image toward a target colour and back, once per DoPulse, and
// puts the image's own colour back on every level load. The image's own colour is taken when
// the component is created, so neither a pulse nor a level load before the first frame can
// paint the image with an uncaptured colour.
#include "foundation/reinitialized_on_level_load.h"
#include "platform/curve.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui/image.h"

class PulsateImageColor : public ReinitializedOnLevelLoad {
public:
    static constexpr const char* TypeName = "PulsateImageColor";
    engine::Ref<engine::Image> image;
    engine::ColorRGBA initialColor = engine::ColorRGBA::White();
    engine::ColorRGBA targetColor = engine::ColorRGBA::White();
    // Out and back: full swell a third of the way in.
    engine::Curve curve = engine::Curve({{0, 0}, {0.35f, 1}, {1, 0}});
    float duration = 0.4f;  // seconds of game time

    void Describe(engine::Fields& f) override;

    // A running pulse blends toward the new colour from its next step.
    void SetTargetColor(const engine::ColorRGBA& color) { targetColor = color; }
    void DoPulse();
    void Initialize() override;

protected:
    void OnCreate() override;

private:
    engine::Routine Pulse();
};
