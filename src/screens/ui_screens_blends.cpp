/*
 * Searches the rules in order; the returned pointer points into the caller's vector, so changing
 * that vector can invalidate it.
 */
#include "screens/ui_screens_blends.h"

const BlendSetting* FindBlend(const std::vector<BlendSetting>& blends, GameStateChange change) {
    for (const BlendSetting& blend : blends)
        if (blend.from == change.from && blend.to == change.to) return &blend;
    return nullptr;
}
