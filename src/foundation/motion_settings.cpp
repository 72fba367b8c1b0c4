/*
 * Stores the player's reduced-motion choice and lets it outrank the system's preference.
 */
#include "foundation/motion_settings.h"

#include "foundation/string_consts.h"
#include "platform/prefs.h"

bool MotionSettings::Reduced() {
    // A stored 0 is a choice too, so presence is tested before value.
    if (!engine::Prefs::HasKey(StringConsts::ReducedMotionKey)) return systemPrefersReduced_;
    return engine::Prefs::GetInt(StringConsts::ReducedMotionKey) == 1;
}

void MotionSettings::SetReduced(bool reduced) {
    engine::Prefs::SetInt(StringConsts::ReducedMotionKey, reduced ? 1 : 0);
}
