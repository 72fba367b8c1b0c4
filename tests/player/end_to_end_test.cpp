// Two shots on a small board, tapped the way a player does it: watch the hop and tap when the
// ball is level with the row to hit.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using player_test::PlayerTest;

class EndToEnd : public PlayerTest {
protected:
    EndToEnd() {
        targetSubscription =
            Spawner::TargetReachedEvent.Connect([this](Ball* ball) { reached.push_back(ball); });
        spawnSubscription = Spawner::PlayerSpawnAllowedEvent.Connect([this] { ++spawnsAllowed; });
    }

    // Watches the hop and taps in the frame after the ball comes within `tolerance` of `row`: the
    // shot leaves at the height the hop had reached.
    void TapAtRow(int row, float tolerance = 0.15f) {
        for (int frame = 0; frame < 600; ++frame) {
            Frames(1);
            if (std::abs(Position().y - static_cast<float>(row)) < tolerance) {
                tapHeight = Position().y;
                Tap();
                return;
            }
        }
        FAIL() << "the hop never reached row " << row;
    }

    std::vector<Ball*> reached;
    int spawnsAllowed = 0;
    float tapHeight = 0;

private:
    engine::Connection targetSubscription;
    engine::Connection spawnSubscription;
};

// Column 0 holds an 8 under a 2, column 1 a 4; the target is 16. A 2 into the 2 makes a 4 that
// settles; the next ball, a 4, makes an 8 that merges down into a 16.
TEST_F(EndToEnd, TwoTimedShotsReachTheTarget) {
    LoadLevel({{2, 0}, {1}}, {0, 1}, 3);

    TapAtRow(1);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(State(), Attack());
    EXPECT_EQ(Position().y, tapHeight) << "the shot flies level";
    for (int frame = 0; frame < 120 && spawnsAllowed == 0; ++frame) Frames(1);
    ASSERT_EQ(spawnsAllowed, 1) << "the first merge settled";
    EXPECT_EQ(BoardBall(0, 1)->index, 1);
    EXPECT_EQ(State(), Idle());
    EXPECT_EQ(player->ball()->index, 1);

    TapAtRow(1);
    EXPECT_EQ(shots, 2);
    for (int frame = 0; frame < 240 && reached.empty(); ++frame) Frames(1);
    ASSERT_EQ(reached.size(), 1u) << "the target was reached";
    EXPECT_EQ(reached[0]->index, 3);
    EXPECT_EQ(reached[0]->Position(), engine::Vec2i(3, 0));
    EXPECT_EQ(spawnsAllowed, 1) << "no ball after the target";
    Frames(60);
    EXPECT_FALSE(Shown());
    ASSERT_EQ(spawner->balls.size(), 2u);
    EXPECT_EQ(BoardBall(1, 0)->index, 1);
}

}  // namespace
