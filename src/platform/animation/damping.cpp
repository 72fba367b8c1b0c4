#include "platform/animation/damping.h"

#include <algorithm>

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (smoothTime <= 0 || deltaTime <= 0) {
        if (smoothTime <= 0) velocity = 0;
        return smoothTime <= 0 ? target : current;
    }
    // Exact for a spring with omega = 2 / smoothTime, with exp(-x) taken from its Pade-like
    // approximation, which stays stable for any frame time.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The approximation may carry past the target on a long frame; a damped spring never does.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace engine
