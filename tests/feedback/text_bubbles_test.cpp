// Floating text bubbles: pooled, placed on the pixel asked for, floated, handed back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feedback/text_bubble_caller.h"
#include "feedback_fixture.h"
#include "platform/render/world_text.h"
#include "platform/ui/ui_coordinates.h"

using namespace feedback_test;
using engine::Vec2;

namespace {

// Compares each axis with a tolerance of 0.05, because a pixel turned into canvas units and back
// does not return bit for bit.
void ExpectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

// The second line shows the score divided by ten with the remainder dropped: 25 gives x2 and 128
// gives x12. It starts above ten, so 10 stays a single line while 11 already gets x1.
TEST(ScoreStrings, WallsShowTheTensOnASmallerSecondLineAndBoostsTheScoreAlone) {
    struct Case {
        int score;
        const char* walls;
    };
    // clang-format off
    const std::vector<Case> cases{
        {10, "+10"},
        {25, "+25\r\n<size=60%>x2"},
        {11, "+11\r\n<size=60%>x1"},
        {128, "+128\r\n<size=60%>x12"},
        {5, "+5"},     // no "x0" under ten
        {0, "+0"},
        {-7, "+-7"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(TextBubblesPoolManager::GetScoreString_Walls(c.score), c.walls) << c.score;
    // The walls format would add a second line to 16, so this score tells the two formats apart.
    EXPECT_EQ(TextBubblesPoolManager::GetScoreString_Boost(16), "+16");
    // Cached: the same score is the same string, built once.
    EXPECT_EQ(&TextBubblesPoolManager::GetScoreString_Boost(16),
              &TextBubblesPoolManager::GetScoreString_Boost(16));
}

class TextBubbles : public FeedbackFixture {};

TEST_F(TextBubbles, ANewBubbleShowsItsTextFromTheStartAndKeepsIt) {
    auto original = BubbleTemplate(1.0f);
    TextBubble* bubble = bubbles.RequestBubble_UI(original, Vec2(400, 900), std::string("+8"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->text(), "+8") << "set before the bubble's first frame";
    scene.Step(kFrame);
    EXPECT_EQ(bubble->text(), "+8");
    EXPECT_TRUE(bubble->showing());
    EXPECT_EQ(bubble->gameObject().parent(), &containerObject);
}

TEST_F(TextBubbles, AnEndedBubbleGoesBackToItsPoolAndIsReusedOnTop) {
    auto original = BubbleTemplate(0.25f);
    TextBubble* first = bubbles.RequestBubble_UI(original, Vec2(100, 100), std::string("+2"));
    TextBubble* second = bubbles.RequestBubble_UI(original, Vec2(100, 100), std::string("+4"));
    // Fatal, because the reuse check further down means nothing unless the pool had to make two
    // separate bubbles.
    ASSERT_NE(first, second);
    EXPECT_EQ(poolManager.bubblesInUse(), 2u);
    // The first step starts the bubbles and the next two use up their 0.25 s, so both have ended
    // and gone back by the third.
    scene.Run(3, kFrame);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_EQ(poolManager.bubblesInUse(), 0u);

    // Both bubbles are idle by now and first went back before second, so a pool that handed out
    // its latest return would give second here.
    TextBubble* again = bubbles.RequestBubble_UI(original, Vec2(200, 200), std::string("+16"));
    EXPECT_EQ(again, first) << "released longest ago comes back first";
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_TRUE(again->showing()) << "a reused bubble floats anew";
    EXPECT_EQ(again->text(), "+16");
    // first is the earlier child, so without a move to the end on reuse it would be drawn
    // underneath second.
    EXPECT_EQ(containerObject.children().back().get(), &again->gameObject()) << "drawn over the others";
}

TEST_F(TextBubbles, ZeroDurationEndsOnTheFirstStepFadedOut) {
    auto original = BubbleTemplate(0.0f);
    // Set on the prototype before the request, since the bubble is made from it and takes its
    // settings along.
    original->prototype().GetComponent<TextBubble>()->doAlpha = true;
    TextBubble* bubble = bubbles.RequestBubble_UI(original, Vec2(100, 100));
    scene.Step(kFrame);  // its start runs the whole routine at once
    EXPECT_FALSE(bubble->showing());
    EXPECT_FLOAT_EQ(bubble->textMesh->color.a, 0.0f);
    scene.Step(kFrame);
    EXPECT_FALSE(bubble->gameObject().activeSelf());
}

TEST_F(TextBubbles, ABubbleDestroyedWhileShowingIsForgotten) {
    auto original = BubbleTemplate(1.0f);
    TextBubble* bubble = bubbles.RequestBubble_UI(original, Vec2(100, 100));
    scene.Step(kFrame);
    // The bubble pointer must not be used after this line, so the checks below ask only the pool.
    engine::DestroyImmediate(&bubble->gameObject());
    // Ten steps go past the 1 s at which the bubble would have ended, so a late attempt to hand it
    // back would show up here.
    scene.Run(10, kFrame);
    EXPECT_EQ(poolManager.bubblesInUse(), 0u);
    EXPECT_NE(bubbles.RequestBubble_UI(original, Vec2(100, 100)), nullptr) << "the pool makes a new one";
}

TEST_F(TextBubbles, FloatsItsOffsetInCanvasUnitsFromThePixelOnAnyScreen) {
    for (const Vec2 screen : {Vec2(1080, 1920), Vec2(1080, 2400), Vec2(720, 1280), Vec2(1920, 1080)}) {
        engine::Input::SetScreenSize(screen);
        auto original = BubbleTemplate(0.5f);
        TextBubble& prototype = *original->prototype().GetComponent<TextBubble>();
        prototype.doOffset = true;
        prototype.moveOffset = {0, 200};
        // On the first screen this is pixel (432, 1152): 1080 times 0.4 and 1920 times 0.6.
        const Vec2 at(screen.x * 0.4f, screen.y * 0.6f);
        TextBubble* bubble = bubbles.RequestBubble_UI(original, at);
        ExpectPoint(engine::PivotScreenPoint(bubble->gameObject()), at);
        // Its first frame starts it at the pixel; two more take it half way (a linear curve).
        scene.Run(3, kFrame);
        const float pixelsPerUnit = canvasObject.GetComponent<engine::Canvas>()->scaleFactor();
        // Half of the 200 units is 100, which the canvas scale turns into pixels; with a scale of
        // 1 the first screen expects (432, 1252).
        ExpectPoint(engine::PivotScreenPoint(bubble->gameObject()), at + Vec2(0, 100 * pixelsPerUnit));
    }
}

TEST_F(TextBubbles, AWorldPointAppearsWhereTheCameraSeesIt) {
    const engine::Vec3 world(1, 2, 5);
    TextBubble* bubble = bubbles.RequestBubble_UI(BubbleTemplate(1.0f), world, std::string("+32"));
    const engine::Vec3 seen = camera.WorldToScreenPoint(world);
    ExpectPoint(engine::PivotScreenPoint(bubble->gameObject()), Vec2(seen.x, seen.y));
    EXPECT_EQ(bubble->text(), "+32");
}

TEST_F(TextBubbles, AWorldSpaceBubbleKeepsFacingAwayFromTheCamera) {
    auto root = engine::SceneObject::Create("WorldBubble");
    root->AddComponent<TextBubble>().duration = 2;
    root->AddComponent<engine::WorldText>().text = "+64";
    auto original = std::make_shared<engine::Template>(std::move(root));
    // Goes to the pool directly, because this bubble stands in the world and has no pixel on the
    // canvas to be placed at.
    auto [bubble, created] = poolManager.DoBubble(original);
    ASSERT_TRUE(created);
    // The second place shows that the bubble turns again on a later step and not just when it
    // starts.
    for (const engine::Vec3 at : {engine::Vec3(3, 1, 4), engine::Vec3(-2, 0, 8)}) {
        bubble->transform().SetPosition(at);
        scene.Step(kFrame);
        EXPECT_TRUE(bubble->isWorldSpaceBubble);
        const engine::Vec3 away = glm::normalize(at - cameraObject.transform().position());
        const engine::Vec3 forward = bubble->transform().forward();
        EXPECT_NEAR(forward.x, away.x, 1e-4f);
        EXPECT_NEAR(forward.y, away.y, 1e-4f);
        EXPECT_NEAR(forward.z, away.z, 1e-4f);
    }
    cameraObject.transform().SetPosition({5, 5, -5});
    // Destroyed between two steps, so the next step is the first that finds no camera. No rotation
    // is checked after it; the test passes by getting through that step.
    engine::DestroyImmediate(&cameraObject);  // the camera goes: the bubble stops turning, safely
    scene.Step(kFrame);
}

TEST_F(TextBubbles, AOneTimeCallerAsksOnceEvenWhenNobodyShowedIt) {
    engine::SceneObject& o = scene.CreateObject("Caller");
    auto& caller = o.AddComponent<TextBubbleCaller>();
    caller.textBubble = BubbleTemplate(1.0f);
    caller.oneTime = true;
    engine::DestroyImmediate(&managers);  // no bubble manager in the scene
    caller.RequestTextBubble();
    // The flag records that the caller asked, not that a bubble appeared, so the missing manager
    // does not leave the one request open.
    EXPECT_TRUE(caller.called());
    EXPECT_EQ(containerObject.children().size(), 0u);
}

TEST_F(TextBubbles, ACallerShowsItsBubbleAtTheCentreOfTheScreen) {
    engine::SceneObject& o = scene.CreateObject("Caller");
    auto& caller = o.AddComponent<TextBubbleCaller>();
    caller.textBubble = BubbleTemplate(1.0f);
    caller.RequestTextBubble();
    caller.RequestTextBubble();
    ASSERT_EQ(containerObject.children().size(), 2u);
    // The centre is half of a 1080x1920 screen. The second request added a second child, since a
    // caller without oneTime may ask again.
    ExpectPoint(engine::PivotScreenPoint(*containerObject.children()[0]), Vec2(540, 960));
}

}  // namespace
