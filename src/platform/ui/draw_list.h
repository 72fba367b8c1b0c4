#pragma once
// The graphics of one canvas in the order they are drawn: a parent before its children, siblings
// in their order, several graphics of one object in component order. Later items are drawn over
// earlier ones, so a renderer draws the list front to back as it stands and a pointer hit is the
// last item that contains the point.
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;   // pixels, origin bottom-left
    GroupState group;  // the alpha to draw with (times the graphic's colour) and whether it takes hits
};

// Appends the enabled graphics of the active objects under `canvas` (its own object included),
// stopping at nested canvases, which draw on their own.
void BuildDrawList(const Canvas& canvas, std::vector<DrawItem>& out);

}  // namespace engine
