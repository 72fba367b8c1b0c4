/*
 * Plays a real scene frame by frame to check when the player gets a new ball, where it appears and
 * which value it takes. LoadLevel announces a board and puts the player in idle with the first
 * value; a shot moves it to attack, and it comes back to idle after a miss, after a bounce, or
 * once the board allows the next ball after a merge. States are compared by pointer with the
 * player's own idle, attack and recoil objects.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/game_state_manager.h"
#include "platform/log.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerTest;

// A ball of value 0 cannot merge with a 1, so the same shot serves both cases: after three frames
// it is still flying, later it bounces. The second load must cut either short and draw from the
// new level's values.
TEST_F(PlayerTest, ALevelLoadInterruptsAFlightOrABounceWithANewBallAtTheStart) {
    struct Case {
        const char* name;
        std::function<void()> interrupt;  // leaves the ball flying or bouncing
        const FSM::BaseState* interrupted;
    };
    const Case cases[] = {
        {"flight",
         [&] {
             ShootFrom(0);
             Frames(3);
         },
         Attack()},
        {"bounce",
         [&] {
             ShootFrom(0);
             FramesUntil(Recoil());
             Frames(10);
         },
         Recoil()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel({{1}}, {0, 2});
        c.interrupt();
        ASSERT_EQ(State(), c.interrupted);
        ASSERT_NE(Position(), engine::Vec3(0, 1.2f, 0));

        LoadLevel({{3, 3}}, {5});
        EXPECT_EQ(State(), Idle());
        EXPECT_TRUE(Shown());
        // At the start, at the top of the new board's hop (two rows: 2.2 high).
        EXPECT_EQ(Position(), engine::Vec3(0, 2.2f, 0));
        EXPECT_EQ(player->ball()->transform().rotation(), engine::kIdentity);
        EXPECT_EQ(player->ball()->index, 5);
        EXPECT_TRUE(player->trajectory.container->activeSelf());
        Frames(1);
        EXPECT_FLOAT_EQ(Position().y, 2.2f) << "and hops on from there";
    }
}

// A board that settles after the merge: the 2 becomes a 4 next to an 8.
class SpawnAfterMerge : public PlayerTest {
protected:
    SpawnAfterMerge() {
        subscription = Spawner::PlayerSpawnAllowedEvent.Connect([this] { ++spawnsAllowed; });
        states = &scene.CreateObject("GameStateManager").AddComponent<GameStateManager>();
        Frames(1);
    }

    // The states go by in turn while the board plays the hit, the last one standing.
    void MergeAndSettle(std::initializer_list<GameState> whileWaiting) {
        // The ball takes the 0 on load, which leaves {1}. Its hit turns the 0 in the first column
        // into a 1 beside a 2, so no second merge follows, and the leftover 1 shows later whether
        // a new ball was drawn.
        LoadLevel({{0}, {2}}, {0, 1});
        for (GameState state : whileWaiting) states->SetGameState(state);
        ShootFrom(0);
        Frames(10);
        ASSERT_EQ(BoardBall(0, 0)->index, 1) << "the shot merged";
        ASSERT_EQ(spawnsAllowed, 0) << "the board is still playing the hit";
        // Each pass checks before it steps, so the frame that raises the event ends the loop
        // before these checks could meet the returned ball. After 120 frames, two seconds, the
        // wait gives up.
        for (int frame = 0; frame < 120 && spawnsAllowed == 0; ++frame) {
            EXPECT_FALSE(Shown());
            EXPECT_EQ(State(), Attack());
            EXPECT_EQ(Position(), engine::Vec3(0, 0, 0)) << "the attack state does not run while hidden";
            Frames(1);
        }
        ASSERT_EQ(spawnsAllowed, 1) << "the board settled";
    }

    GameStateManager* states = nullptr;
    int spawnsAllowed = 0;
    engine::Connection subscription;
};

TEST_F(SpawnAfterMerge, TheNextBallComesWhenTheBoardHasSettled) {
    for (GameState state : {GameState::Gameplay, GameState::MainMenu}) {
        SCOPED_TRACE(ToString(state));
        spawnsAllowed = 0;
        MergeAndSettle({state});
        EXPECT_TRUE(Shown());
        EXPECT_EQ(State(), Idle());
        EXPECT_EQ(player->ball()->index, 1);
        EXPECT_EQ(Position(), engine::Vec3(0, 1.2f, 0));
        EXPECT_TRUE(level->playerValues.empty());
    }
}

// The board still raises its event here, as MergeAndSettle asserts, and the player has to ignore
// it. The second path also covers a state entered after the win.
TEST_F(SpawnAfterMerge, NoNextBallOnceTheLevelIsCompleteNorInTheShopOpenedOnTheWin) {
    using GS = GameState;
    for (const auto& path : {std::initializer_list<GS>{GS::LevelComplete},
                             std::initializer_list<GS>{GS::Gameplay, GS::LevelComplete, GS::Shop}}) {
        SCOPED_TRACE(ToString(*(path.end() - 1)));
        spawnsAllowed = 0;
        MergeAndSettle(path);
        Frames(30);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(State(), Attack());
        EXPECT_EQ(level->playerValues, std::vector<int>{1}) << "no value was drawn";
    }
}

// Whatever brings the player back to the idle state draws exactly one value: the level load, a
// lost shot, a bounce and the board's allowed spawn after a merge.
TEST_F(PlayerTest, EveryNewBallTakesExactlyOneValue) {
    // The values in turn: the load draws 0 and leaves four, the missed tap draws 2, the bounce 1,
    // the merge 4, and the 3 remains. A double draw would show in both the index and the count.
    Level& current = LoadLevel({{1, 1}}, {0, 2, 1, 4, 3});
    auto expectBall = [&](int value, std::size_t left) {
        EXPECT_EQ(State(), Idle());
        EXPECT_EQ(player->ball()->index, value);
        EXPECT_EQ(current.playerValues.size(), left);
    };
    expectBall(0, 4);

    Frames(1);  // the hop's top, 2.2: over both rows
    Tap();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(State(), Attack());
    ASSERT_GT(FramesUntil(Idle()), 0) << "the shot over the board came back";
    expectBall(2, 3);

    ShootFrom(0);  // a 8 against a 4
    ASSERT_GT(FramesUntil(Recoil()), 0);
    ASSERT_GT(FramesUntil(Idle()), 0);
    expectBall(1, 2);

    ShootFrom(0);  // a 4 into the 4
    ASSERT_GT(FramesUntil(Idle()), 0) << "the board let the next ball come";
    expectBall(4, 1);
    EXPECT_EQ(shots, 1) << "only the tap announces a shot";
}

// The two shared pointers keep the states alive once the player is gone, so that their reset can
// be read. The fixture's player pointer dangles from then on; LoadLevel and Frames do not use it.
TEST_F(PlayerTest, DestroyingThePlayerClearsTheSharedStates) {
    LoadLevel({{0}}, {1});
    Frames(20);
    ShootFrom(0.5f);
    Frames(2);
    std::shared_ptr<FSM::IdleState> idle = player->idleState;
    std::shared_ptr<FSM::AttackState> attack = player->attackState;
    ASSERT_NE(idle->hopClock(), 0);
    ASSERT_NE(attack->LastPosition(), engine::Vec3(0, 0, 0));

    engine::DestroyImmediate(&player->gameObject());
    EXPECT_EQ(idle->hopClock(), 0);
    EXPECT_EQ(attack->LastPosition(), engine::Vec3(0, 0, 0));
    // Neither the board nor the next level reaches the destroyed player.
    Spawner::PlayerSpawnAllowedEvent.Raise();
    LoadLevel({{0}});
    Frames(2);
}

TEST_F(PlayerTest, APlayerWithoutABallSaysSoAndStaysStill) {
    // The capture starts before the component is added, because the message is expected at once,
    // with no frame run in between.
    engine::Log::Capture log;
    engine::SceneObject& broken = scene.CreateObject("Broken");
    FSM::PlayerController& controller = broken.AddComponent<FSM::PlayerController>();
    EXPECT_TRUE(
        log.Contains("Broken: PlayerController needs a Ball on its object or below it, and its idleState, "
                     "attackState and recoilState"));
    LoadLevel({{0}});
    Frames(2);
    EXPECT_EQ(controller.currentState, nullptr);
}

}  // namespace
