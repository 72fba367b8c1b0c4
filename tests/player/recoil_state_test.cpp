#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using player_test::kFrame;
using player_test::PlayerTest;

// Throws the ball off from height `y`, as a non-merging hit there does.
class Bounce : public PlayerTest {
protected:
    Bounce() { LoadLevel({{0}}); }

    void BounceFrom(float y) {
        player->transform().SetPosition({0, y, 2});
        player->transform().SetLocalScale({0.7f, 0.7f, 1.3f});  // stretched by the flight
        player->ChangeState(player->recoilState);
    }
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

}  // namespace
