#pragma once
// WorldText: a line of text that lives in the 3D scene at its object's position, drawn upright
// on the screen and facing the camera, `height` world units tall (times the object's scale).
// Floating scores over the board use it when they should sit among the balls rather than on
// the UI.
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class WorldText : public Component {
public:
    static constexpr const char* TypeName = "WorldText";
    std::string text;
    ColorRGBA color = ColorRGBA::White();
    float height = 0.5f;  // world units of the ink's height
    bool bold = true;

    void Describe(Fields& f) override;
};

}  // namespace engine
