#pragma once
#include <glm/vec3.hpp>

#include "platform/math.h"

namespace MathUtils {

// An index into a collection of `collectionLength` elements, counted from the end when negative:
// always in 0 .. length - 1. Throws std::invalid_argument for an empty collection.
int WrapIndex(int index, int collectionLength);

// Euler angles in degrees brought into (-180, 180]: each angle above 180 loses 360, each below
// -180 gains 360, once.
engine::Vec3 MapEuler(const engine::Vec3& euler);

// The engine's vectors are the mathematics library's, so these convert nothing; they keep code
// written against either spelling readable.
inline engine::Vec3 ToVector3(const glm::vec3& value) {
    return value;
}
inline glm::vec3 ToFloat3(const engine::Vec3& value) {
    return value;
}

}  // namespace MathUtils
