#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its top-right).
// With both anchors at one point the element has a fixed size, `sizeDelta`; with the anchors
// apart it stretches with the parent, `sizeDelta` then being what it adds to the anchored span.
// `anchoredPosition` is the offset of the pivot from the anchors' reference point (the anchors'
// span interpolated by the pivot), so a pivot of (0,0) with anchors (0,0) puts the element's
// bottom-left corner on the parent's bottom-left corner.
//
// The object's Transform only gives the hierarchy and a scale: local scale x and y scale the
// element (and everything under it) about its pivot. Rotation, z and the Transform's position
// play no part in UI layout.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/rect.h"

namespace engine {

// How an element's own units map to screen pixels: a local point p (measured from the element's
// bottom-left corner, before its scale) lands at origin + p * scale on the screen.
struct RectPlacement {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Vec2 size{0, 0};  // the element's own size, before any scale

    Rect screenRect() const { return {origin, size * scale}; }
};

class RectTransform final : public Component {
public:
    static constexpr const char* TypeName = "RectTransform";
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void Describe(Fields& f) override;

    // The element's rectangle in its parent's space (measured from the parent's bottom-left corner,
    // in the parent's own units), its local scale applied. A canvas's own rectangle is the canvas.
    Rect rect() const;
    // The element's rectangle on the screen, in pixels with the origin at the bottom-left.
    Rect screenRect() const;

    // The placement of this element given its parent's.
    RectPlacement Place(const RectPlacement& parent) const;
    // The placement of any object of a UI tree: a canvas covers the screen, a RectTransform is
    // placed in its parent, and an object without one shares its parent's placement. Above the
    // top-most canvas (or with none) the parent is the screen itself, one unit per pixel.
    static RectPlacement PlacementOf(const SceneObject& object);

private:
    Vec2 SizeIn(Vec2 parentSize) const;
    Rect FootprintIn(Vec2 parentSize) const;
};

}  // namespace engine
