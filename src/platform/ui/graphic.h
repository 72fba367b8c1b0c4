#pragma once
// Graphic: anything a canvas draws. Its rectangle is its object's RectTransform; it takes pointer
// hits inside that rectangle while it is enabled and `raycastTarget` is set.
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Graphic : public Component {
public:
    ColorRGBA color = ColorRGBA::White();
    bool raycastTarget = true;

    void Describe(Fields& f) override;
};

}  // namespace engine
