#include "screens/position_widgets.h"

#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"

void PositionFromVectorVariable::Describe(engine::Fields& f) {
    f("position", position)("offset", offset);
}

// A UI element is laid out by its rectangle, not its transform: on the screen-overlay canvas
// the value is a screen point, in pixels from the bottom left, and the element's pivot stands on it.
void PositionFromVectorVariable::Update() {
    if (!position) return;
    const engine::Vec3 at = position->Value() + offset;
    if (engine::RectTransform* rect = gameObject().GetComponent<engine::RectTransform>())
        engine::PlaceAtScreenPoint(*rect, {at.x, at.y});
    else
        transform().SetPosition(at);
}

void PositionToVectorVariable::Describe(engine::Fields& f) {
    f("variable", variable)("when", when)("useOffset", useOffset)("offset", offset);
}

// `Update` and `LateUpdate` test `when` for different values, so one authored setting gives one
// write per frame.
void PositionToVectorVariable::Update() {
    if (when == Timing::EveryFrame) Write();
}

void PositionToVectorVariable::LateUpdate() {
    if (when == Timing::LateInFrame) Write();
}

// A UI element's position is its pivot's screen point (z 0), as PositionFromVectorVariable takes it.
void PositionToVectorVariable::Write() {
    if (!variable) return;
    engine::Vec3 at = transform().position();
    if (gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 screen = engine::PivotScreenPoint(gameObject());
        at = {screen.x, screen.y, 0};
    }
    variable->SetValue(useOffset ? at + offset : at);
}
