// What a merge pays: a "+N" bubble over the ball, coins that grow along a chain, and a stack of
// bubbles that stays readable when a chain pops at one spot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/level.h"
#include "board/spawner.h"
#include "feedback/collectables_manager.h"
#include "feedback/collectables_screenspace_destination.h"
#include "feedback/rewards.h"
#include "feedback/target_progress.h"
#include "feedback_fixture.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/asset.h"
#include "platform/prefs.h"
#include "platform/template.h"
#include "platform/ui/ui_coordinates.h"
#include "support/temp_dir.h"

using namespace feedback_test;
using engine::Vec2;

namespace {

class RewardsTest : public FeedbackFixture {
protected:
    RewardsTest() {
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Prefs::Open(dir.string());

        engine::SceneObject& o = scene.CreateObject("Rewards");
        o.SetActive(false);
        coins = &o.AddComponent<CollectablesManager>();
        coins->collectedTotal = std::make_shared<IntVariable>();
        coins->collectedOnLevel = std::make_shared<IntVariable>();
        rewards = &o.AddComponent<Rewards>();
        rewards->mergeBubble = BubbleTemplate(1.0f);
        rewards->coinDelay = 0;
        o.SetActive(true);

        engine::SceneObject& c = scene.CreateObject("Counter", &canvasObject.transform());
        c.AddComponent<engine::RectTransform>().anchorMin = {0.9f, 0.9f};
        c.GetComponent<engine::RectTransform>()->anchorMax = {0.9f, 0.9f};
        counter = &c.AddComponent<CollectablesScreenspaceDestination>();
        counter->coinTemplate = CoinTemplate();

        engine::SceneObject& b = scene.CreateObject("Ball");
        b.transform().SetPosition({0, 1, 4});
        ball = &b.AddComponent<Ball>();
        ball->index = 3;  // 16
        scene.Step(kFrame);
    }

    std::vector<TextBubble*> Bubbles() {
        std::vector<TextBubble*> out;
        containerObject.GetComponentsInChildren(out);
        return out;
    }

    test_support::TempDir dir{"rewards"};
    CollectablesManager* coins = nullptr;
    Rewards* rewards = nullptr;
    CollectablesScreenspaceDestination* counter = nullptr;
    Ball* ball = nullptr;
};

TEST_F(RewardsTest, AMergeFloatsItsNewValueAboveTheBallAndPaysACoinThatFliesToTheCounter) {
    Ball::MergedEvent.Raise(ball);
    const std::vector<TextBubble*> shown = Bubbles();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), "+16");
    const engine::Vec3 seen = camera.WorldToScreenPoint(ball->transform().position());
    const Vec2 at = engine::PivotScreenPoint(shown[0]->gameObject());
    EXPECT_NEAR(at.x, seen.x, 1.0f);
    EXPECT_GT(at.y, seen.y) << "clear of the ball's own number";
    EXPECT_EQ(coins->Total(), 1);
    scene.Step(kFrame);
    EXPECT_EQ(counter->gameObject().children().size(), 1u) << "a coin on its way to the counter";
}

TEST_F(RewardsTest, AChainPaysMoreForEachMergeAndStacksItsBubbles) {
    rewards->bubbleCeiling = rewards->bubbleRise = 0;  // room above: the stack goes straight up
    for (int i = 0; i < 4; ++i) {
        Ball::MergedEvent.Raise(ball);
        scene.Step(kFrame);
    }
    EXPECT_EQ(rewards->chainStep(), 4);
    EXPECT_EQ(coins->Total(), 1 + 2 + 3 + 4);
    // Four bubbles from one spot: each starts a full step above the one before.
    std::vector<float> heights;
    for (TextBubble* b : Bubbles()) heights.push_back(engine::PivotScreenPoint(b->gameObject()).y);
    ASSERT_EQ(heights.size(), 4u);
    for (TextBubble* b : Bubbles())
        EXPECT_FLOAT_EQ(engine::PivotScreenPoint(b->gameObject()).x,
                        engine::PivotScreenPoint(Bubbles()[0]->gameObject()).x)
            << "the stack went sideways with room above it";
    const float step = rewards->stackSpacing * canvasObject.GetComponent<engine::Canvas>()->scaleFactor();
    std::sort(heights.begin(), heights.end());
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_GE(heights[i] - heights[i - 1], step * 0.5f) << i;

    // The board settles: the next shot starts a new chain.
    Spawner::PlayerSpawnAllowedEvent.Raise();
    Ball::MergedEvent.Raise(ball);
    EXPECT_EQ(coins->Total(), 10 + 1);
}

TEST_F(RewardsTest, ALevelWonOnAChainLeavesTheNextLevelsFirstMergeAtTheFirstLink) {
    // The winning merge ends the level with the board still moving: no new ball is allowed.
    for (int i = 0; i < 3; ++i) Ball::MergedEvent.Raise(ball);
    EXPECT_EQ(coins->Total(), 1 + 2 + 3);
    LevelManagerBase::LevelLoadedEvent.Raise(nullptr);
    EXPECT_EQ(rewards->chainStep(), 0);
    Ball::MergedEvent.Raise(ball);
    EXPECT_EQ(coins->Total(), 6 + 1) << "the new level's first merge pays as a first link";
}

TEST_F(RewardsTest, AChainsRisingBubblesNeverRunIntoEachOther) {
    // The shipped float: up 230 units, fast at first, slowing down.
    rewards->mergeBubble = engine::Template::Load("templates/rewards/merge_bubble.json");
    const float step = rewards->stackSpacing * canvasObject.GetComponent<engine::Canvas>()->scaleFactor();
    float closest = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 3 == 0 && frame < 24) Ball::MergedEvent.Raise(ball);  // a chain of eight, quick
        scene.Step(1.0f / 60.0f);
        // Bubbles of one column of the stack (a tall stack goes on beside itself below the HUD).
        std::vector<Vec2> at;
        for (TextBubble* b : Bubbles())
            if (b->showing()) at.push_back(engine::PivotScreenPoint(b->gameObject()));
        for (std::size_t i = 0; i < at.size(); ++i)
            for (std::size_t j = i + 1; j < at.size(); ++j)
                if (std::abs(at[i].x - at[j].x) < step)
                    closest = std::min(closest, std::abs(at[i].y - at[j].y));
    }
    // A new bubble starts rising on its first frame, the one above it one frame earlier: within
    // a frame's rise of a full step, and well clear of the text's height.
    EXPECT_GE(closest, step * 0.85f) << "two bubbles of the chain ran into each other";
}

TEST_F(RewardsTest, ChainBonusStopsAtItsCap) {
    rewards->maxChainBonus = 2;
    for (int i = 0; i < 6; ++i) Ball::MergedEvent.Raise(ball);
    EXPECT_EQ(coins->Total(), 1 + 2 + 3 + 3 + 3 + 3);
}

}  // namespace

namespace {

TEST(TargetProgressTest, RunsFromTheLevelsBestBallToTheTarget) {
    engine::Scene scene;
    engine::SceneObject& o = scene.CreateObject("Progress");
    o.SetActive(false);
    auto& widget = o.AddComponent<TargetProgress>();
    widget.progress = std::make_shared<FloatVariable>();
    o.SetActive(true);
    engine::SceneObject& levelObject = scene.CreateObject("Level");
    Level& level = levelObject.AddComponent<Level>();
    level.info.target = 5;                 // 64
    level.info.table = {{{0, 2}}, {{1}}};  // the best ball is a 8, index 2
    engine::SceneObject& ballObject = scene.CreateObject("Ball");
    Ball& ball = ballObject.AddComponent<Ball>();

    LevelManagerBase::LevelLoadedEvent.Raise(&level);
    EXPECT_FLOAT_EQ(widget.progress->Value(), 0.0f);
    ball.index = 1;  // a merge below the best so far moves nothing
    Ball::MergedEvent.Raise(&ball);
    EXPECT_FLOAT_EQ(widget.progress->Value(), 0.0f);
    ball.index = 3;
    Ball::MergedEvent.Raise(&ball);
    EXPECT_FLOAT_EQ(widget.progress->Value(), 1.0f / 3.0f);
    ball.index = 5;
    Ball::MergedEvent.Raise(&ball);
    EXPECT_FLOAT_EQ(widget.progress->Value(), 1.0f);

    // A board that starts at its target has nothing to show.
    level.info.table = {{{5}}};
    LevelManagerBase::LevelLoadedEvent.Raise(&level);
    EXPECT_FLOAT_EQ(widget.progress->Value(), 0.0f);
}

}  // namespace
