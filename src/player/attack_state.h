#pragma once
// AttackState: the shot. The ball flies straight along +Z at the height the hop had reached and
// sweeps a sphere over each frame's path for the board ball it strikes. An equal value (on the
// struck ball or on a ball close to the impact) merges and hides the player until the board
// settles; anything else bounces the ball off. A shot that meets nothing is called back once it
// has flown out of the main camera's picture, or past `outOfBoundsZ` at the latest.
#include <array>
#include <cstdint>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/physics/physics.h"
#include "player/base_state.h"

class Ball;

namespace FSM {

class AttackState : public BaseState {
public:
    static constexpr const char* TypeName = "AttackState";
    static constexpr int kMaxHits = 5;
    // A shot that struck nothing, with where it was fired from.
    static inline engine::Event<engine::Vec3> MissedEvent;

    float forwardSpeed = 0;  // world units per second
    float stretchSpeed = 4;  // how fast the ball takes its flight shape
    float outOfBoundsZ = 10;
    float stretch = 0.3f;         // the flight scale is (1 - stretch, 1 - stretch, 1 + stretch)
    float radius = 0;             // of the swept sphere
    float radius2 = 0;            // of the search for an equal ball around the impact
    std::uint32_t layermask = 0;  // the board balls' colliders, and nothing else
    // Once past every ball of the board a shot can strike nothing more, and it flies off at this
    // speed when it is higher than forwardSpeed, so a miss is over quickly.
    float missSpeed = 0;

    void Describe(engine::Fields& f) override;

    void Enter() override;
    void Update() override;
    void Reset() override { lastPosition = {0, 0, 0}; }

    engine::Vec3 LastPosition() const { return lastPosition; }

private:
    // The first board ball near the controller whose value equals the player's, if any.
    Ball* FindEqualNearby(int value);
    void MergeWith(Ball& ball);

    engine::Vec3 lastPosition{0, 0, 0};
    float pastBoardZ_ = 0;  // beyond this z the shot is clear of the board
    engine::Vec3 firedFrom_{0, 0, 0};
    // Reused by every frame of every flight: the hit test never allocates.
    std::array<engine::RaycastHit, kMaxHits> raycastResults{};
    std::array<engine::Collider*, kMaxHits> colliderResults{};
};

}  // namespace FSM
