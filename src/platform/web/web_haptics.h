#pragma once
// Haptics in a web page: the browser's Vibration API (navigator.vibrate). A browser without one
// (iOS Safari, most desktops) feels nothing and says nothing; the service still counts the pulses.
#include <memory>

#include "platform/haptics/haptics.h"

namespace engine {

std::unique_ptr<HapticsBackend> OpenWebHaptics();

}  // namespace engine
