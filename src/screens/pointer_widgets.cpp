/*
 * Pointer state is copied into variables every frame. The position widget either writes the
 * pointer plus a fixed offset or runs a drag, whose newOffset is taken on the press and carried
 * from one held frame to the next.
 */
#include "screens/pointer_widgets.h"

#include <algorithm>

#include "platform/input.h"

void MouseInputToBoolVariable::Describe(engine::Fields& f) {
    f("mouseDown", mouseDown);
}

void MouseInputToBoolVariable::Update() {
    if (mouseDown) mouseDown->SetValue(engine::Input::GetPointer());
}

void MousePositionToVectorVariable::Describe(engine::Fields& f) {
    f("variable", variable)("useOffset", useOffset)("offset", offset)("offsetType", offsetType);
}

void MousePositionToVectorVariable::Start() {
    // Both the constant offset's scale and the drag's limits use the size taken here.
    screenSize = engine::Input::screenSize();
}

void MousePositionToVectorVariable::Update() {
    if (!variable) return;
    const engine::Vec2 pointer = engine::Input::pointerPosition();
    const engine::Vec3 at(pointer.x, pointer.y, 0);
    switch (offsetType) {
        case OffsetType::Constant:
            variable->SetValue(
                useOffset ? at + engine::Vec3(offset.x * screenSize.x, offset.y * screenSize.y, 0) : at);
            break;
        case OffsetType::Adaptive:
            if (!useOffset) {
                variable->SetValue(at);
            } else if (engine::Input::GetPointerDown()) {
                // A press at x 100 with the value at 130 stores 30, so a pointer held at 150 moves
                // the value to 180. The press itself writes nothing, so the value does not jump.
                const engine::Vec3 grab = variable->Value() - at;
                newOffset = {grab.x, grab.y};
            } else if (engine::Input::GetPointer()) {
                const engine::Vec3 dragged = at + engine::Vec3(newOffset.x, newOffset.y, 0);
                variable->SetValue(dragged);
                variable->SetValue({std::clamp(dragged.x, 0.0f, screenSize.x),
                                    std::clamp(dragged.y, 0.0f, screenSize.y), 0});
                // Taking the offset again after clamping lets the value turn back as soon as the
                // pointer does. On a screen 1000 wide, pointer 990 plus 30 is held at 1000 and
                // leaves an offset of 10, so moving back to 980 gives 990 at once.
                const engine::Vec3 kept = variable->Value() - at;
                newOffset = {kept.x, kept.y};
            }
            break;
    }
}
