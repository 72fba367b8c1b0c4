#include <algorithm>

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using player_test::kFrame;
using player_test::PlayerTest;

// Throws the ball off from height `y`, as a non-merging hit there does. The bounce is tuned as the
// state's own defaults have it, unless a test says otherwise.
class Bounce : public PlayerTest {
protected:
    Bounce() {
        LoadLevel({{0}});
        shippedFallSpeed = player->recoilState->fallSpeed;
        shippedVelocity = player->recoilState->bounceVelocity;
        player->recoilState->fallSpeed = 1;
        player->recoilState->bounceVelocity = {2, 1, -2};
    }

    void BounceFrom(float y) {
        player->transform().SetPosition({0, y, 2});
        player->transform().SetLocalScale({0.7f, 0.7f, 1.3f});  // stretched by the flight
        player->ChangeState(player->recoilState);
    }

    float shippedFallSpeed = 0;
    engine::Vec3 shippedVelocity{0};
};

TEST_F(Bounce, TheBallFallsOutOfSightInAFixedNumberOfFrames) {
    struct Case {
        float height;
        int frames;
    };
    for (const Case c : {Case{1, 74}, Case{5, 93}}) {
        SCOPED_TRACE(c.height);
        BounceFrom(c.height);
        const int frames = FramesUntil(Idle());
        EXPECT_EQ(frames, c.frames);
        // No flight stretch is left: the new ball stands in the hop's pose (nearly round at entry).
        const engine::Vec3 scale = player->transform().localScale();
        for (float axis : {scale.x, scale.y, scale.z}) EXPECT_NEAR(axis, 1, 1e-3f) << "the stretch is gone";
        const engine::Vec3 velocity = player->recoilState->Velocity();
        EXPECT_EQ(velocity.x, 2);
        EXPECT_EQ(velocity.z, -2);
        EXPECT_NEAR(velocity.y, 1 - 9.81f * kFrame * static_cast<float>(frames), 1e-3f);
    }
}

TEST_F(Bounce, WithoutGravityTheBallStaysInTheAirUntilTheNextLevel) {
    for (float fallSpeed : {0.0f, -1.0f}) {
        SCOPED_TRACE(fallSpeed);
        player->recoilState->fallSpeed = fallSpeed;
        BounceFrom(1);
        Frames(600);
        EXPECT_EQ(State(), Recoil());
        LoadLevel({{0}});
        EXPECT_EQ(State(), Idle());
    }
}

TEST_F(Bounce, EachBounceTumblesAboutItsOwnAxisAndTheNextBallStandsUpright) {
    BounceFrom(1);
    const engine::Vec3 first = player->recoilState->Axis();
    Frames(10);
    EXPECT_NE(player->ball()->transform().rotation(), engine::kIdentity);
    ASSERT_GT(FramesUntil(Idle()), 0);
    EXPECT_EQ(player->ball()->transform().rotation(), engine::kIdentity);

    BounceFrom(1);
    const engine::Vec3 second = player->recoilState->Axis();
    EXPECT_NEAR(glm::length(first), 1, 1e-5f);
    EXPECT_NEAR(glm::length(second), 1, 1e-5f);
    EXPECT_GT(glm::length(first - second), 1e-3f);
}

// The shipped bounce reads as one: off the front ball, back towards the player and up first, then
// down and away, with the next ball there within about a second.
TEST_F(Bounce, TheShippedBounceThrowsTheBallBackAndUpAndIsOverInASecond) {
    player->recoilState->fallSpeed = shippedFallSpeed;
    player->recoilState->bounceVelocity = shippedVelocity;
    const float impact = 2;  // where BounceFrom puts it: in front of the first column
    BounceFrom(1);
    float highest = 1;
    int frames = 0;
    while (State() == Recoil() && frames < 600) {
        Frames(1);
        ++frames;
        if (State() == Recoil()) highest = std::max(highest, Position().y);
        if (frames == 20) {
            EXPECT_LT(Position().z, impact - 1.5f) << "well back from the board";
        }
    }
    EXPECT_GT(highest, 1.5f) << "it jumps up off the ball";
    EXPECT_GE(frames, 40);
    EXPECT_LE(frames, 75);
}

}  // namespace
