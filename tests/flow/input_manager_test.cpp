/*
 * Checks that input opens only for a tap that follows a level load, and closes once the game
 * leaves Gameplay. A load starts a waiting routine, a tap is noted, and the routine raises the
 * first-input event on its next step, which moves the game-state manager to Gameplay. The order of
 * load, tap and frame step is therefore what these tests vary.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/input_manager.h"
#include "flow/main_menu_tap.h"
#include "flow_fixture.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using flow_test::FlowFixture;
using flow_test::kFrame;
using flow_test::StateChanges;
using ::testing::ElementsAre;

class InputGate : public FlowFixture {
protected:
    InputGate() {
        firstInputs = InputManager::FirstInputDetectedEvent.Connect([this] { ++firstInputCount; });
        gate = &Add<InputManager>("InputManager", [](InputManager&) {});
    }

    // Raised with a null level, so the gate can be tested without a level manager or level data.
    static void Load() { LevelManagerBase::LevelLoadedEvent.Raise(nullptr); }
    static void Tap() { MainMenuTap::MainMenuTapEvent.Raise(); }

    InputManager* gate = nullptr;
    int firstInputCount = 0;
    engine::Connection firstInputs;
};

TEST_F(InputGate, OnlyATapAfterTheLoadStartsTheGame) {
    scene.Step(kFrame);
    Tap();
    Load();
    scene.Run(3, kFrame);
    EXPECT_EQ(firstInputCount, 0) << "the tap came before the load";
    EXPECT_FALSE(gate->InputAllowed);

    Tap();
    EXPECT_EQ(firstInputCount, 0) << "the waiting routine notices on its next step";
    scene.Step(kFrame);
    EXPECT_EQ(firstInputCount, 1);
    EXPECT_TRUE(gate->InputAllowed);

    Tap();
    scene.Run(2, kFrame);
    EXPECT_EQ(firstInputCount, 1) << "one start per load";
}

TEST_F(InputGate, TwoLoadsBeforeTheTapStartTheGameTwice) {
    AddLevelManager();
    GameStateManager& states = AddGameStateManager();
    scene.Step(kFrame);
    // The first frame already loaded a level, so two routines are now waiting. The one tap
    // releases both, which gives two first inputs and a second change from Gameplay to itself.
    states.RequestLevelLoad();  // a reload, as when the settings screen closes
    StateChanges changes;
    Tap();
    scene.Step(kFrame);
    EXPECT_EQ(firstInputCount, 2);
    EXPECT_THAT(changes.seen, ElementsAre("MainMenu -> Gameplay", "Gameplay -> Gameplay"));
    EXPECT_TRUE(gate->InputAllowed);
}

TEST_F(InputGate, InputAllowedLastsUntilTheGameLeavesGameplay) {
    GameStateManager& states = AddGameStateManager();
    struct Step {
        GameState to;
        bool allowed;
    };
    // The change to Gameplay keeps input open and LevelComplete closes it. Going back to Gameplay
    // does not reopen it, since no new load and tap came before.
    const Step steps[] = {{GameState::Gameplay, true},
                          {GameState::LevelComplete, false},
                          {GameState::Gameplay, false},
                          {GameState::MainMenu, false},
                          {GameState::FinishGameplay, false}};
    Load();
    Tap();
    scene.Step(kFrame);
    ASSERT_TRUE(gate->InputAllowed);
    for (const Step& s : steps) {
        states.SetGameState(s.to);
        EXPECT_EQ(gate->InputAllowed, s.allowed) << "after a change to " << ToString(s.to);
    }
}

// The tap area covers the bottom half of a 1080x1920 screen.
TEST_F(InputGate, ATapOutsideTheTapAreaDoesNotCount) {
    engine::ScriptedInput script;
    engine::Input::SetScreenSize({1080, 1920});
    engine::Input::SetSource(&script);
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& area = scene.CreateObject("TapArea", &canvas.transform());
    auto& rect = area.AddComponent<engine::RectTransform>();
    // With anchors and pivot at the corner, sizeDelta is the plain size: the area spans y 0 to
    // 960, so the tap at 1500 misses and the one at 400 hits.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = {1080, 960};
    area.AddComponent<engine::Image>();
    area.AddComponent<MainMenuTap>();
    scene.Step(kFrame);
    Load();

    // Read anew for each tap, so that the tap falls on a frame that has not run yet.
    auto next = [] { return engine::Time::frameCount() + 1; };
    script.Tap(next(), {540, 1500});
    scene.Run(3, kFrame);
    EXPECT_EQ(firstInputCount, 0);
    script.Tap(next(), {540, 400});
    scene.Run(3, kFrame);
    EXPECT_EQ(firstInputCount, 1);
    // The script is a local object, so the global input source must let go of it before the test
    // returns.
    engine::Input::SetSource(nullptr);
}

}  // namespace
