#pragma once
#include <cstdint>

namespace LayerMaskExtensions {

// Whether the mask has the layer's bit; the layer is taken modulo 32. The bit test is read as a
// signed number that must be positive, so layer 31 is never reported as included.
inline bool Includes(std::int32_t mask, int layer) {
    const std::uint32_t bit = std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) & bit) > 0;
}

}  // namespace LayerMaskExtensions
