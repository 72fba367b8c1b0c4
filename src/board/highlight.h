#pragma once
// Highlight: flashes a ball's body towards white and keeps the body colour that merge effects are
// tinted with. It works on the body renderer's own material copy, so the value materials shared
// by every ball stay as authored.
#include <memory>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/routine.h"

class Highlight : public engine::Component {
public:
    static constexpr const char* TypeName = "Highlight";
    static constexpr float kFlashDuration = 0.3f;

    float interpolator = 0;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Material> material;
    engine::ColorRGBA initialColor;
    engine::ColorRGBA initialShadowColor;
    // Share of white over `interpolator`; 0 at 0, so a flash ends on the captured colour.
    engine::Curve curve = engine::Curve::Linear(0, 0, 1, 1);

    engine::ColorRGBA mainColor() const { return initialColor; }

    void Describe(engine::Fields& f) override;

    // Takes the body's own material and captures its colours. Called whenever the ball's value
    // (and so its shared material) changes, so the captured colours are the current value's.
    void Initialize();
    void SetInterpolator(float value);
    void DoHighlight();

private:
    engine::Routine HighlightFlash();
};
