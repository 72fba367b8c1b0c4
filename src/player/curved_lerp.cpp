/*
 * Maps the clamped curve value linearly: min 1, max 3 and 0.5 give 2.
 */
#include "player/curved_lerp.h"

#include "platform/math.h"

namespace FSM {

float CurvedLerp::Evaluate(float time) const {
    if (!enabled) return 1;
    return min + (max - min) * engine::Clamp01(curve.Evaluate(time));
}

}  // namespace FSM
