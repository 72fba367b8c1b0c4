#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerTest;
using player_test::Table;

using Cell = std::pair<int, int>;  // column, row

TEST_F(PlayerTest, AShotOverTheBoardComesBackPastTheEdge) {
    player->attackState->missSpeed = 0;  // at flight speed all the way
    LoadLevel({{0}}, {0, 3});
    ShootFrom(2);
    // 15 units a second, a quarter of a unit a frame: z = 10 after 40 frames, past 10 on the 41st.
    Frames(40);
    ASSERT_EQ(State(), Attack());
    ASSERT_EQ(Position().z, 10);
    Frames(1);
    EXPECT_EQ(State(), Idle());
    EXPECT_EQ(Position(), engine::Vec3(0, 1.2f, 0));
    EXPECT_EQ(player->ball()->index, 3) << "the lost ball comes back with a new value";
    EXPECT_EQ(player->attackState->LastPosition(), engine::Vec3(0, 2, 10))
        << "kept from the last frame in bounds";
}

// With a camera on the scene, a shot over the board is over as soon as it has left the picture,
// on any screen shape: the player does not wait for it to fly on unseen.
TEST_F(PlayerTest, AShotOverTheBoardIsOverOnceItLeavesThePicture) {
    engine::SceneObject& eye = scene.CreateObject("Camera");
    eye.transform().SetPosition({15.5f, 4.5f, 4.3f});
    eye.transform().SetRotation(engine::EulerDegrees({10, -90, 0}));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.isMain = true;
    for (engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}}) {
        SCOPED_TRACE(screen.y);
        engine::Input::SetScreenSize(screen);
        LoadLevel({{0}}, {0, 3});
        ShootFrom(2);
        int frames = 0;
        engine::Vec3 last = Position();
        while (State() == Attack() && frames < 60) {
            last = Position();
            Frames(1);
            ++frames;
        }
        ASSERT_EQ(State(), Idle());
        EXPECT_LE(frames, 30) << "a miss is over in half a second";
        const engine::Vec3 edge = camera.WorldToScreenPoint(last + engine::Vec3(0, 0, 0.25f));
        EXPECT_GT(edge.x, screen.x) << "but not while it was still in the picture";
    }
}

TEST_F(PlayerTest, TheFlightStretchBuildsUpOverAboutAnEighthOfASecond) {
    LoadLevel({{0}});
    player->transform().SetLocalScale({1, 1, 1});
    player->ball()->transform().SetLocalPosition({0, -0.12f, 0});
    ShootFrom(3);
    const engine::Vec3 flight{0.7f, 0.7f, 1.3f};
    Frames(7);  // 7 × 4/60 = 0.47 of the 0.52 to go
    EXPECT_GT(glm::length(player->transform().localScale() - flight), 0.04f);
    Frames(1);
    EXPECT_EQ(player->transform().localScale(), flight);
    EXPECT_EQ(player->ball()->transform().localPosition(), engine::Vec3(0, 0, 0))
        << "the hop's offset is taken back";
}

// The shot leaves at height y; row 0 is struck first, and at 0.35 the ball above it lies within
// the search radius around the impact, at 0 it does not.
TEST_F(PlayerTest, WhatTheShotDoesDependsOnTheStruckBallAndItsNeighbours) {
    struct Case {
        const char* name;
        Table board;
        float y;
        std::optional<Cell> raised;  // the ball that took the shot's value, if any
        bool bounced;
    };
    const Case cases[] = {
        {"equal value struck", {{0, 1}}, 0, Cell{0, 0}, false},
        {"the struck ball comes before an equal neighbour", {{0, 0}}, 0.35f, Cell{0, 0}, false},
        {"an equal ball next to the impact", {{1, 0}}, 0.35f, Cell{0, 1}, false},
        {"an equal ball out of reach", {{1, 0}}, 0, std::nullopt, true},
        {"no equal ball at all", {{1, 2}}, 0.35f, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(30);  // the previous case's effects have played out
        LoadLevel(c.board, {0});
        std::vector<int> before;
        for (const engine::Ref<Ball>& ball : spawner->balls) before.push_back(ball->index);
        const int declinesBefore = DeclineEffects();
        ShootFrom(c.y);
        Frames(12);  // the board's front stands 2.5 away: hit within 10 frames

        for (std::size_t i = 0; i < spawner->balls.size(); ++i) {
            const Ball& ball = *spawner->balls[i];
            const bool raised =
                c.raised && ball.Position() == engine::Vec2i(3 + c.raised->first, c.raised->second);
            EXPECT_EQ(ball.index, before[i] + (raised ? 1 : 0)) << ball.gameObject().name();
        }
        EXPECT_EQ(DeclineEffects() - declinesBefore, c.bounced ? 1 : 0);
        if (c.bounced) {
            EXPECT_EQ(State(), Recoil());
            EXPECT_TRUE(Shown());
        } else {
            EXPECT_EQ(State(), Attack());
            EXPECT_FALSE(Shown());
            EXPECT_EQ(Position(), engine::Vec3(0, 0, 0));
            EXPECT_EQ(player->transform().localScale(), engine::Vec3(1, 1, 1));
            EXPECT_EQ(player->attackState->LastPosition(), engine::Vec3(0, 0, 0));
        }
    }
}

TEST_F(PlayerTest, ABounceStartsWhereTheShotStruck) {
    LoadLevel({{1}}, {0});
    ShootFrom(0);
    ASSERT_GT(FramesUntil(Recoil()), 0);
    const engine::Vec3 impact = Position();
    EXPECT_GT(impact.z, 3 - 0.8f - 0.25f);
    EXPECT_LT(impact.z, 3 - 0.8f + 0.25f);
    EXPECT_EQ(player->attackState->LastPosition(), impact);
}

}  // namespace
