#pragma once
// Screen pixels and the local space of UI elements, both ways, at any screen size.
//
// An element's local space is measured in its own units (canvas units scaled by everything
// above it) from its pivot, y up: a point 10 units right of a 100-wide element's centre pivot is
// (10, 0) whatever the screen. The screen is in pixels, origin bottom-left, as the pointer and
// Camera::WorldToScreenPoint give it. What floats over the UI (bubbles, flying coins) is placed by
// these, so it lands on the same pixel on every window size and aspect ratio.
#include "platform/math.h"

namespace engine {

class RectTransform;
class SceneObject;

// The element's pivot on the screen, in pixels.
Vec2 PivotScreenPoint(const SceneObject& element);
// The centre of the element's rectangle on the screen, in pixels.
Vec2 ScreenCenter(const SceneObject& element);

// A screen pixel in the local space of `element`, and back.
Vec2 ScreenPointToLocal(const SceneObject& element, Vec2 screenPoint);
Vec2 LocalToScreenPoint(const SceneObject& element, Vec2 localPoint);

// Moves `element` so that its pivot stands on the screen pixel, whatever its anchors.
void PlaceAtScreenPoint(RectTransform& element, Vec2 screenPoint);

// The element's pivot in its parent's local space, and placing it there.
Vec2 LocalPositionOf(const RectTransform& element);
void SetLocalPosition(RectTransform& element, Vec2 localPoint);

}  // namespace engine
