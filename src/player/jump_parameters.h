#pragma once
// JumpParameters: the tuning of the idle hop. The idle state rewrites `speed` and `jumpCurve.max`
// for every new ball from the height of the board, so their authored values only show until the
// first ball appears.
#include "platform/asset.h"
#include "platform/fields.h"
#include "player/curved_lerp.h"

namespace FSM {

class JumpParameters : public engine::DataAsset {
public:
    static constexpr const char* TypeName = "JumpParameters";
    float speed = 1;  // hop cycles per second
    // Change of speed per row of stack height: taller boards hop slower, so every row stays
    // long enough under the ball to be picked by the tap.
    float speedIncrement = 0.35f;
    CurvedLerp jumpCurve;              // the controller's height
    CurvedLerp horizontalSquishCurve;  // the controller's x and z scale
    CurvedLerp verticalSquishCurve;    // the controller's y scale
    CurvedLerp verticalOffsetCurve;    // the ball's height above the controller

    void Describe(engine::Fields& f) override {
        f("speed", speed)("speedIncrement", speedIncrement)("jumpCurve", jumpCurve);
        f("horizontalSquishCurve", horizontalSquishCurve)("verticalSquishCurve", verticalSquishCurve);
        f("verticalOffsetCurve", verticalOffsetCurve);
    }
    // A hop shaped by a curve without keys stands still, and the game with it: refused at load.
    void OnLoaded() override;
};

}  // namespace FSM
