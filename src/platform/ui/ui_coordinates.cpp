#include "platform/ui/ui_coordinates.h"

#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Where the element's own pivot lies inside its own (unscaled) rectangle. A canvas, or an object
// without a rectangle of its own, has its origin at the bottom-left corner.
Vec2 PivotOf(const SceneObject& element) {
    const RectTransform* rect = element.GetComponent<RectTransform>();
    return rect ? rect->pivot : Vec2(0, 0);
}

// A scale of zero (an element squashed flat) has no inverse: its local space collapses onto the pivot.
float SafeInverse(float scale) {
    return scale != 0 ? 1.0f / scale : 0.0f;
}

RectPlacement ParentPlacement(const SceneObject& element) {
    return element.parent() ? RectTransform::PlacementOf(*element.parent())
                            : RectPlacement{{0, 0}, {1, 1}, Input::screenSize()};
}

}  // namespace

Vec2 PivotScreenPoint(const SceneObject& element) {
    return LocalToScreenPoint(element, {0, 0});
}

Vec2 ScreenCenter(const SceneObject& element) {
    return RectTransform::PlacementOf(element).screenRect().center();
}

Vec2 LocalToScreenPoint(const SceneObject& element, Vec2 localPoint) {
    const RectPlacement p = RectTransform::PlacementOf(element);
    return p.origin + (PivotOf(element) * p.size + localPoint) * p.scale;
}

Vec2 ScreenPointToLocal(const SceneObject& element, Vec2 screenPoint) {
    const RectPlacement p = RectTransform::PlacementOf(element);
    const Vec2 fromOrigin = screenPoint - p.origin;
    return Vec2(fromOrigin.x * SafeInverse(p.scale.x), fromOrigin.y * SafeInverse(p.scale.y)) -
           PivotOf(element) * p.size;
}

void PlaceAtScreenPoint(RectTransform& element, Vec2 screenPoint) {
    // The pivot stands at the anchors' reference point plus anchoredPosition, in parent units
    // from the parent's bottom-left corner.
    const RectPlacement parent = ParentPlacement(element.gameObject());
    const Vec2 inParent = screenPoint - parent.origin;
    const Vec2 parentUnits(inParent.x * SafeInverse(parent.scale.x),
                           inParent.y * SafeInverse(parent.scale.y));
    const Vec2 anchorReference =
        parent.size * (element.anchorMin + (element.anchorMax - element.anchorMin) * element.pivot);
    element.anchoredPosition = parentUnits - anchorReference;
}

Vec2 LocalPositionOf(const RectTransform& element) {
    const SceneObject& object = element.gameObject();
    const Vec2 pivot = PivotScreenPoint(object);
    return object.parent() ? ScreenPointToLocal(*object.parent(), pivot) : pivot;
}

void SetLocalPosition(RectTransform& element, Vec2 localPoint) {
    const SceneObject* parent = element.gameObject().parent();
    PlaceAtScreenPoint(element, parent ? LocalToScreenPoint(*parent, localPoint) : localPoint);
}

}  // namespace engine
