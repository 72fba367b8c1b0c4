// A level's shot limit: each shot takes one, and once none is left the level fails as soon as
// the last shot has played out without reaching the target.
#include <gtest/gtest.h>

#include "flow/game_state_manager.h"
#include "player/shot_limit.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerTest;

class ShotLimitTest : public PlayerTest {
protected:
    ShotLimitTest() {
        states = &scene.CreateObject("GameStateManager").AddComponent<GameStateManager>();
        auto object = engine::SceneObject::Create("ShotLimit");
        counter = &object->AddChild(engine::SceneObject::Create("Counter"));
        limit = &object->AddComponent<ShotLimit>();
        limit->shotsLeft = shotsLeft;
        limit->player = player;
        limit->counter = counter;
        scene.Add(std::move(object));
        Frames(1);
    }

    // A level in play, with its board, the player's values and its limit.
    void Play(const player_test::Table& table, std::vector<int> values, int target, int shotLimit) {
        LoadLevel(table, std::move(values), target, shotLimit);
        states->SetGameState(GameState::Gameplay);
    }
    // A tap's shot from height `y`.
    void Shoot(float y) {
        player->OnPlayerShot();
        ShootFrom(y);
    }
    GameState State() const { return states->GameState(); }

    std::shared_ptr<IntVariable> shotsLeft = std::make_shared<IntVariable>();
    GameStateManager* states = nullptr;
    ShotLimit* limit = nullptr;
    engine::SceneObject* counter = nullptr;
};

TEST_F(ShotLimitTest, EachShotTakesOneAndTheLastMissFailsTheLevelWhenItsBallWouldCome) {
    Play({{1}}, {0, 0, 0}, 5, 2);
    EXPECT_EQ(shotsLeft->Value(), 2);
    EXPECT_TRUE(counter->activeSelf());

    Shoot(0);  // a 2 against a 4: it bounces off
    EXPECT_EQ(shotsLeft->Value(), 1);
    ASSERT_GT(FramesUntil(Idle()), 0);
    EXPECT_EQ(State(), GameState::Gameplay) << "one shot is left";
    EXPECT_TRUE(Shown());

    Shoot(0);
    EXPECT_EQ(shotsLeft->Value(), 0);
    Frames(10);
    EXPECT_EQ(State(), GameState::Gameplay) << "the ball is still bouncing";
    ASSERT_GT(FramesUntil(Idle()), 0);
    EXPECT_EQ(State(), GameState::LevelFailed);
    EXPECT_FALSE(Shown()) << "no ball without a shot for it";
    EXPECT_FALSE(player->trajectory.container->activeSelf());
}

TEST_F(ShotLimitTest, TheLastShotsChainDecides) {
    // The 2 merges into the 2 below a 4: 4 on 4 makes an 8.
    struct Case {
        const char* what;
        int target;
        GameState end;
    };
    const Case cases[] = {
        {"settled short of the target", 3, GameState::LevelFailed},
        {"reached the target", 2, GameState::LevelComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play({{0, 1}}, {0, 0}, c.target, 1);
        Shoot(0);
        EXPECT_EQ(shotsLeft->Value(), 0);
        Frames(5);
        EXPECT_EQ(State(), GameState::Gameplay) << "the chain is still playing";
        Frames(120);
        EXPECT_EQ(State(), c.end);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(ShotLimitTest, WithoutALimitNothingRunsOutAndTheCounterIsHidden) {
    Play({{1}}, {0, 0, 0, 0}, 5, 0);
    EXPECT_FALSE(counter->activeSelf());
    for (int shot = 0; shot < 3; ++shot) {
        Shoot(0);
        ASSERT_GT(FramesUntil(Idle()), 0);
    }
    EXPECT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(shotsLeft->Value(), 0) << "the counter does not count down below zero either";
}

TEST_F(ShotLimitTest, ALoadGivesTheShotsBack) {
    Play({{1}}, {0, 0}, 5, 1);
    Shoot(0);
    ASSERT_GT(FramesUntil(Idle()), 0);
    ASSERT_EQ(State(), GameState::LevelFailed);

    Play({{1}}, {0, 0}, 5, 3);  // a retry loads the level again
    EXPECT_EQ(shotsLeft->Value(), 3);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(State(), GameState::Gameplay);
}

}  // namespace
