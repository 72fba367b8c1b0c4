#pragma once
// The kinds of haptic pulse, as the engine's haptics service takes them; settings name them
// ("MediumImpact") or give their number.
#include "platform/fields.h"
#include "platform/haptics/haptics.h"

using HapticKind = engine::HapticKind;

namespace engine {
template <>
struct EnumNames<HapticKind> {
    static constexpr std::array names{"Selection",   "Success",      "Warning",     "Failure",
                                      "LightImpact", "MediumImpact", "HeavyImpact", "None"};
};
}  // namespace engine
