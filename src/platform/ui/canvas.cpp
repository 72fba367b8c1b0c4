#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"

namespace engine {

void Canvas::Describe(Fields& f) {
    f("referenceResolution", referenceResolution)("screenMatchMode", screenMatchMode);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortingOrder", sortingOrder);
}

float Canvas::scaleFactor() const {
    const Vec2 screen = Input::screenSize();
    // A minimised window (or an unset reference) has no proportions to keep.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending the logarithms keeps the scale symmetric: a screen twice as wide and half as tall
    // as the reference gets exactly 1 at a match of 0.5.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::rect() const {
    return {{0, 0}, Input::screenSize() / scaleFactor()};
}

RectPlacement Canvas::placement() const {
    const float scale = scaleFactor();
    return {{0, 0}, {scale, scale}, Input::screenSize() / scale};
}

void Canvas::OnEnable() {
    EventSystem::Of(*gameObject().scene()).Register(*this);
}

void Canvas::OnDisable() {
    if (EventSystem* events = gameObject().scene()->FindService<EventSystem>()) events->Unregister(*this);
}

}  // namespace engine
