/*
 * Checks the progress share that a tracker derives from the distance travelled, and what reaching
 * a finish logs and announces. The test and the tracker share two float variables: the test writes
 * the distance, steps a frame and reads the share.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "flow/finish.h"
#include "flow/level_progress.h"
#include "flow_fixture.h"
#include "platform/log.h"

namespace {

using flow_test::FlowFixture;
using flow_test::kFrame;
using ::testing::ElementsAre;

using LevelProgressTest = FlowFixture;

// Only "Level 3" carries a Finish; the other levels leave the progress where it was.
TEST_F(LevelProgressTest, FollowsTheDistanceOnlyOnLevelsWithAFinish) {
    auto progress = std::make_shared<FloatVariable>();
    auto distance = std::make_shared<FloatVariable>();
    LevelProgress& tracker = Add<LevelProgress>("Progress", [&](LevelProgress& p) {
        p.levelProgress = progress;
        p.distanceTravelled = distance;
        p.levelLength = 20;
    });
    LevelManager& manager = AddLevelManager();

    manager.SetLevelIndex(2);
    manager.LoadLevel();
    ASSERT_TRUE(tracker.finish);
    // Distance over a length of 20, held to 0-1: 5 gives 0.25, 30 would give 1.5 and becomes 1, -4
    // becomes 0.
    const std::pair<float, float> cases[] = {{5, 0.25f}, {30, 1}, {-4, 0}};
    for (const auto& [travelled, share] : cases) {
        distance->SetValue(travelled);
        scene.Step(kFrame);
        EXPECT_FLOAT_EQ(progress->Value(), share) << travelled;
    }

    manager.SetLevelIndex(0);
    manager.LoadLevel();
    EXPECT_FALSE(tracker.finish);
    // This would be 0.5 on a level with a finish; the 0 left by the last case must stay.
    distance->SetValue(10);
    scene.Step(kFrame);
    EXPECT_FLOAT_EQ(progress->Value(), 0);
}

TEST(Finish, ReachingItIsLoggedAndAnnounced) {
    int announced = 0;
    engine::Connection id = Finish::PlayerReachedFinishEvent.Connect([&] { ++announced; });
    engine::Log::Capture log;
    Finish().OnCollisionWithPlayer();
    EXPECT_THAT(log.texts(), ElementsAre("<color=green>Player reached finish</color>"));
    EXPECT_EQ(announced, 1);
    // The handler refers to a local counter and the event is static, so the connection must end
    // here.
    id.Disconnect();
}

}  // namespace
