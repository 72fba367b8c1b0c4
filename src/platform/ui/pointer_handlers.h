#pragma once
// Pointer notifications from the EventSystem. A component takes one by deriving from the
// interface next to Component:
//
//     class MainMenuTap : public engine::Component, public engine::PointerDownHandler {
//         void OnPointerDown(const engine::PointerEventData&) override { MainMenuTapEvent(); }
//     };
//
// The element under the pointer passes each notification up its hierarchy (up to its canvas) to
// the nearest object with an active, enabled component that handles it; every such component on
// that object receives it, in component order.
#include "platform/math.h"

namespace engine {

struct PointerEventData {
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 pressPosition{0, 0};  // where the pointer went down
    Vec2 delta{0, 0};          // movement since the previous notification of this press
};

// The pointer went down on the element.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// The pointer that went down on the element was released, wherever it is now.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// The pointer went down and was released over the same element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The pointer moved while held after going down on the element. A drag begins at the first
// movement, gets OnDrag for every frame the pointer moves, and ends when the pointer is released.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
