/*
 * Resolves anchors, pivot, offset and size into rectangles by climbing the object tree. Each level
 * works out its box in its parent's units, then folds its origin and scale into the mapping to
 * pixels. Nothing is cached here, so results follow the current fields and screen size, and asking
 * again repeats the climb.
 */
#include "platform/ui/rect_transform.h"

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"

namespace engine {

void RectTransform::Describe(Fields& f) {
    // Anchors are fractions of the parent's rectangle; the pivot a fraction of the widget's own,
    // and positions and sizes in reference pixels, each far beyond any screen.
    f("anchorMin", anchorMin, InRange(0, 1))("anchorMax", anchorMax, InRange(0, 1));
    f("pivot", pivot, InRange(-1e3, 1e3));
    f("anchoredPosition", anchoredPosition, InRange(-1e6, 1e6))("sizeDelta", sizeDelta, InRange(-1e6, 1e6));
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

// Scale acts about the pivot, which stays put: 100 wide at scale 2, with centred anchors and pivot
// in a 1000-wide parent, puts the pivot at 500 and the left edge at 500 - 0.5 * 200 = 400.
Rect RectTransform::FootprintIn(Vec2 parentSize) const {
    const Vec2 size = SizeIn(parentSize);
    const Vec2 anchorReference = parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    const Vec2 pivotPoint = anchorReference + anchoredPosition;
    const Vec3 s = transform().localScale();
    const Vec2 scaled = size * Vec2(s.x, s.y);
    return {pivotPoint - pivot * scaled, scaled};
}

RectPlacement RectTransform::Place(const RectPlacement& parent) const {
    const Rect footprint = FootprintIn(parent.size);
    const Vec3 s = transform().localScale();
    // The size stays unscaled because the scale travels beside it; scaling both would count it
    // twice.
    return {parent.origin + footprint.min * parent.scale, parent.scale * Vec2(s.x, s.y), SizeIn(parent.size)};
}

RectPlacement RectTransform::PlacementOf(const SceneObject& object) {
    // Tested before the parent, so a nested canvas ends the climb and a RectTransform beside it is
    // ignored.
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->placement();
    const RectPlacement parent =
        object.parent() ? PlacementOf(*object.parent()) : RectPlacement{{0, 0}, {1, 1}, Input::screenSize()};
    const RectTransform* own = object.GetComponent<RectTransform>();
    return own ? own->Place(parent) : parent;
}

Rect RectTransform::rect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->rect();
    const SceneObject* parent = gameObject().parent();
    return FootprintIn(parent ? PlacementOf(*parent).size : Input::screenSize());
}

Rect RectTransform::screenRect() const {
    return PlacementOf(gameObject()).screenRect();
}

}  // namespace engine
