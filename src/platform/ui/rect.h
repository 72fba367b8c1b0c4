#pragma once
// An axis-aligned rectangle: the bottom-left corner and the size, y pointing up.
#include "platform/math.h"

namespace engine {

struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    // Edges count as inside, so two elements that touch both take a tap on the shared edge and
    // the one drawn later wins it.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    Vec2 center() const { return min + size * 0.5f; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
