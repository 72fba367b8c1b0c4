#pragma once
// Haptics on a desktop through SDL2: the rumble motors of the first connected game controller.
// Without one the pulses are only counted.
#include <memory>

#include "platform/haptics/haptics.h"

namespace engine {

std::unique_ptr<HapticsBackend> OpenSdlHaptics();

}  // namespace engine
