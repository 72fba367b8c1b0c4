#pragma once
// IdleState: the new ball hops in place in front of the board and waits for the tap. The hop
// tops out above the highest row and slows down as the stack grows; the ball flies at whatever
// height the hop has reached, so the timing of the tap picks the row it hits.
#include <memory>

#include "player/base_state.h"
#include "player/jump_parameters.h"

namespace FSM {

class IdleState : public BaseState {
public:
    static constexpr const char* TypeName = "IdleState";
    // The room one hop takes, for a ball one cell across standing on the controller: its lowest
    // and highest point above the controller's rest height and its widest half-width, squash
    // included.
    struct HopExtent {
        float lowest = 0, highest = 0, halfWidth = 0.5f;
    };

    std::shared_ptr<JumpParameters> jumpParamters;

    void Describe(engine::Fields& f) override { f("jumpParamters", jumpParamters); }
    void OnLoaded() override;

    // A new ball: at the origin, half-way through a hop, with a value from the board.
    void Enter() override;
    void Update() override;
    void Exit() override;
    void Reset() override { t = 0; }

    // Where every new ball hops: the controller's rest point.
    static engine::Vec3 HopOrigin() { return {0, 0, 0}; }

    // The hop clock, in hop cycles.
    float hopClock() const { return t; }
    // Where in its hop the ball is; negative while the clock runs backwards.
    float Phase() const;
    // The controller's height after `updates` more hop updates of `frameSeconds` each (0: its
    // height now). A tap seen by the next update sends the ball off at the height it has now.
    float HeightAfter(int updates, float frameSeconds) const;

    // The hop a ball makes in front of a board whose top row is `boardHeight`.
    HopExtent HopExtentOver(int boardHeight) const;

private:
    void ApplyHop(float phase);

    float t = 0;
};

}  // namespace FSM
