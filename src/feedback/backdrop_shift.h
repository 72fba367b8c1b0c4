#pragma once
// BackdropShift: while its object is on, eases the main camera's backdrop (its top and bottom
// colours and its vignette) from what they were to its own over `duration`, and keeps them there.
// On the merge camera rig it lifts the scene's light at the first merge, for the rest of the game.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace engine {
class Camera;
}

class BackdropShift : public engine::Component {
public:
    static constexpr const char* TypeName = "BackdropShift";
    engine::ColorRGBA topColor{0.6f, 0.63f, 0.78f, 1};
    engine::ColorRGBA bottomColor{0.3f, 0.32f, 0.45f, 1};
    float vignette = 0.25f;
    float duration = 1.2f;  // seconds

    void Describe(engine::Fields& f) override;

    // 0 before the shift starts, 1 once the backdrop is the shift's own.
    float progress() const { return progress_; }

protected:
    void Update() override;

private:
    engine::Ref<engine::Camera> camera_;
    engine::ColorRGBA fromTop_, fromBottom_;
    float fromVignette_ = 0;
    float progress_ = 0;
};
