/*
 * Advances the clock by one frame, applying the time scale.
 */
#include "platform/time.h"

namespace engine {

void Time::BeginFrame(float unscaledSeconds) {
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
