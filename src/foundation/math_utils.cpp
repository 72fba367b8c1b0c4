#include "foundation/math_utils.h"

#include <cstdint>
#include <stdexcept>

namespace MathUtils {

int WrapIndex(int index, int collectionLength) {
    if (collectionLength == 0) throw std::invalid_argument("WrapIndex: the collection is empty");
    // In 64 bits, so that a length above half the int range cannot overflow the sum.
    const std::int64_t length = collectionLength;
    return static_cast<int>(((index % length) + length) % length);
}

engine::Vec3 MapEuler(const engine::Vec3& euler) {
    engine::Vec3 mapped = euler;
    for (glm::length_t i = 0; i < 3; ++i) {
        if (mapped[i] > 180)
            mapped[i] -= 360;
        else if (mapped[i] < -180)
            mapped[i] += 360;
    }
    return mapped;
}

}  // namespace MathUtils
