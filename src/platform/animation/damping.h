#pragma once
// Critically damped smoothing toward a moving target (the spring that neither overshoots nor
// lags more than it must), for animation parameters driven by noisy input.
namespace engine {

// Moves `current` toward `target` as a critically damped spring that settles in roughly
// `smoothTime` seconds; `velocity` carries the spring's speed between calls. A smoothTime of 0
// or less jumps to the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace engine
