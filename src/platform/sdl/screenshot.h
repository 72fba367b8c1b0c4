#pragma once
// Saves the frame just drawn (the back buffer, before it is shown) as a PNG file.
#include <string>

#include "platform/math.h"

namespace engine {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteScreenshot(const std::string& path, Vec2i size);

}  // namespace engine
