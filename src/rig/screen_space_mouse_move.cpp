/*
 * Measures pointer movement between frames by keeping the last position seen and subtracting it
 * while the pointer is held.
 */
#include "rig/screen_space_mouse_move.h"

#include "platform/fields.h"
#include "platform/input.h"

void ScreenSpaceMouseMove::Describe(engine::Fields& f) {
    f("mouseSensitivity", mouseSensitivity);
}

void ScreenSpaceMouseMove::OnCreate() {
    lastDragPosition = engine::Input::pointerPosition();
}

void ScreenSpaceMouseMove::Update() {
    frameDeltaRaw = {0, 0};
    if (engine::Input::GetPointerDown()) {
        // Moving the reference point here means a release at x 100 and a new press at x 500 give
        // no jump of 400.
        lastDragPosition = engine::Input::pointerPosition();
    } else if (engine::Input::GetPointer()) {
        frameDeltaRaw = engine::Input::pointerPosition() - lastDragPosition;
        lastDragPosition = engine::Input::pointerPosition();
    }
}
