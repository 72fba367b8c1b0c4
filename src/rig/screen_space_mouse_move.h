#pragma once
// ScreenSpaceMouseMove: the primary pointer's drag movement of this frame, in screen pixels,
// scaled by a sensitivity variable. Zero in the frame of a press and whenever the pointer is up,
// so a drag never carries over the gap between two presses.
#include <memory>

#include "foundation/manager.h"
#include "foundation/shared_variables.h"
#include "platform/math.h"

class ScreenSpaceMouseMove : public Pavoran::Manager::Manager<ScreenSpaceMouseMove> {
public:
    static constexpr const char* TypeName = "ScreenSpaceMouseMove";

    std::shared_ptr<FloatVariable> mouseSensitivity;
    engine::Vec2 frameDeltaRaw{0, 0};
    engine::Vec2 lastDragPosition{0, 0};

    // Without a sensitivity variable the raw movement.
    engine::Vec2 FrameDelta() const {
        return mouseSensitivity ? frameDeltaRaw * mouseSensitivity->Value() : frameDeltaRaw;
    }

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;
    void Update() override;
};
