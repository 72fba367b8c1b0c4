#include "feedback/backdrop_shift.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/time.h"

void BackdropShift::Describe(engine::Fields& f) {
    f("topColor", topColor)("bottomColor", bottomColor)("vignette", vignette)("duration", duration);
}

// Only while the object is on, from the first frame it is: switching the rig off on creation
// must leave the backdrop as authored.
void BackdropShift::Update() {
    if (progress_ >= 1) return;
    if (!camera_) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        camera_ = engine::Ref<engine::Camera>(camera);
        fromTop_ = camera->backgroundColor;
        fromBottom_ = camera->backgroundBottomColor;
        fromVignette_ = camera->vignette;
    }
    progress_ = duration > 0 ? std::min(1.0f, progress_ + engine::Time::deltaTime() / duration) : 1.0f;
    if (progress_ >= 1) {  // exactly the shift's own, not within a rounding of it
        camera_->backgroundColor = topColor;
        camera_->backgroundBottomColor = bottomColor;
        camera_->vignette = vignette;
        return;
    }
    const float k = progress_ * progress_ * (3 - 2 * progress_);  // eased in and out
    camera_->backgroundColor = engine::Lerp(fromTop_, topColor, k);
    camera_->backgroundBottomColor = engine::Lerp(fromBottom_, bottomColor, k);
    camera_->vignette = engine::Lerp(fromVignette_, vignette, k);
}
