#pragma once
// For the length of a scope, the system asks for less motion (and nothing is stored), as a phone
// set to reduce motion does.
#include "foundation/motion_settings.h"

struct LessMotion {
    LessMotion() { MotionSettings::SetSystemPreference(true); }
    ~LessMotion() { MotionSettings::SetSystemPreference(false); }
    LessMotion(const LessMotion&) = delete;
    LessMotion& operator=(const LessMotion&) = delete;
};
