/*
 * Rejects unusable hop curves at load, naming the asset and the field in the error.
 */
#include "player/jump_parameters.h"

namespace FSM {

void JumpParameters::OnLoaded() {
    const std::pair<const char*, const CurvedLerp*> curves[] = {
        {"jumpCurve", &jumpCurve},
        {"horizontalSquishCurve", &horizontalSquishCurve},
        {"verticalSquishCurve", &verticalSquishCurve},
        {"verticalOffsetCurve", &verticalOffsetCurve}};
    // A disabled curve may stay empty, because CurvedLerp::Evaluate returns 1 for it without
    // reading the curve.
    for (const auto& [name, lerp] : curves)
        if (lerp->enabled && lerp->curve.keys().empty())
            throw engine::AssetError(path() + ": field '" + name +
                                     ".curve': a hop curve needs at least one key");
}

}  // namespace FSM
