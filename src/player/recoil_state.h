#pragma once
// RecoilState: the bounce after a shot that found no equal ball. The ball is thrown back and up,
// tumbles about a random axis and falls until it is well below the board; then a new ball comes.
#include "platform/math.h"
#include "player/base_state.h"

namespace FSM {

class RecoilState : public BaseState {
public:
    static constexpr const char* TypeName = "RecoilState";
    float fallSpeed = 1;  // multiplier on gravity
    // The throw off the struck ball, world units per second: towards the camera (+x), up, and
    // back towards the player (-z).
    engine::Vec3 bounceVelocity{2, 1, -2};

    void Describe(engine::Fields& f) override { f("fallSpeed", fallSpeed)("bounceVelocity", bounceVelocity); }

    void Enter() override;
    void Update() override;

    engine::Vec3 Velocity() const { return velocity; }
    engine::Vec3 Axis() const { return axis; }

private:
    engine::Vec3 velocity{0, 0, 0};
    engine::Vec3 axis{0, 1, 0};  // unit length
};

}  // namespace FSM
