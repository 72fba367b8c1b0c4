// The main menu's tap starts the game; it must not also shoot. The menu tap is handled at the
// start of the frame, but the game only enters gameplay when the input gate's routine runs, after
// every Update of that frame; the scene keeps the player switched off outside gameplay, so the
// player first updates in the next frame, when the pointer is no longer going down.
#include <gtest/gtest.h>

#include "flow/game_state_manager.h"
#include "flow/input_manager.h"
#include "flow/main_menu_tap.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerTest;

TEST_F(PlayerTest, TheTapThatStartsTheGameDoesNotShoot) {
    scene.CreateObject("InputManager").AddComponent<InputManager>();
    GameStateManager& states = scene.CreateObject("GameStateManager").AddComponent<GameStateManager>();
    // The player runs only during gameplay, as a state-driven component of the main scene makes it.
    engine::Connection gate = GameStateManagerBase::GameStateChangedEvent.Connect(
        [this](GameStateChange change) { player->SetEnabled(Contains(GameState::Gameplay, change.to)); });
    engine::Input::SetScreenSize({1080, 1920});
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& area = scene.CreateObject("TapArea", &canvas.transform());
    auto& rect = area.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    area.AddComponent<engine::Image>();
    area.AddComponent<MainMenuTap>();
    Frames(1);
    LoadLevel({{0}}, {0});
    ASSERT_EQ(states.GameState(), GameState::MainMenu);

    Frames(20);
    Tap();
    EXPECT_EQ(states.GameState(), GameState::Gameplay);
    EXPECT_EQ(shots, 0);
    Frames(30);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(State(), Idle());

    Tap();
    EXPECT_EQ(shots, 1) << "the next tap shoots";
    EXPECT_EQ(State(), Attack());
    gate.Disconnect();
}

}  // namespace
