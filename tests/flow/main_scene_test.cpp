/*
 * Loads a scene from JSON and plays it from the main menu, through gameplay and level completion,
 * to the main menu of the next level. A scripted tap starts play, and raised events stand in for
 * reaching the target and pressing the next-level button. After each step the test checks the game
 * state, the loaded level object or the input flags. The fixture sets up types, the asset root and
 * input before the scene is loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/spawner.h"
#include "flow/input_manager.h"
#include "flow/screen_button_events.h"
#include "flow_fixture.h"
#include "foundation/register_foundation_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/type_registry.h"

namespace {

using flow_test::FlowFixture;
using flow_test::kFrame;
using ::testing::IsSupersetOf;

// The flow's managers as a designer authors them, played through one level and into the next.
class AuthoredFlow : public FlowFixture {
protected:
    AuthoredFlow() {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        RegisterFoundationTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(MERGESHOT_TEST_DATA_DIR "/flow/assets");
        engine::Input::SetScreenSize({1080, 1920});
        engine::Input::SetSource(&script);
    }
    // The input source points at a member of this fixture, so it is cleared here, before that
    // member is destroyed.
    ~AuthoredFlow() override { engine::Input::SetSource(nullptr); }

    engine::ScriptedInput script;
};

TEST_F(AuthoredFlow, PlaysFromTheMainMenuIntoTheNextLevel) {
    // The capture has to exist before the scene loads, or the start-up messages would be missed.
    // The superset match lets other messages appear and ignores their order.
    engine::Log::Capture log;
    engine::LoadScene(scene, MERGESHOT_TEST_DATA_DIR "/flow/assets/scenes/flow.json");
    scene.Step(kFrame);
    EXPECT_THAT(log.texts(),
                IsSupersetOf({"ReinitializationManager initialized", "InputManager initialized",
                              "LevelManagerBase initialized", "GameStateManagerBase initialized"}));
    auto* states = GameStateManagerBase::Instance();
    ASSERT_TRUE(states);
    EXPECT_EQ(states->GameState(), GameState::MainMenu);
    EXPECT_THAT(LevelObjects(), ::testing::ElementsAre("Level 1.json"));

    // The tap is scheduled for the coming frame at the centre of the 1080 by 1920 screen, so it
    // has no effect until the scene runs.
    script.Tap(engine::Time::frameCount() + 1, {540, 960});
    scene.Run(2, kFrame);
    EXPECT_EQ(states->GameState(), GameState::Gameplay);
    EXPECT_TRUE(InputManager::Instance()->InputAllowed);
    EXPECT_TRUE(states->userInputAllowed());

    Spawner::TargetReachedEvent.Raise(nullptr);
    EXPECT_EQ(states->GameState(), GameState::LevelComplete);
    EXPECT_TRUE(states->playerMovementAllowed());
    LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise();
    EXPECT_EQ(states->GameState(), GameState::MainMenu);
    EXPECT_THAT(LevelObjects(), ::testing::ElementsAre("Pack+Level 2.json"));
    // The stored index counts from zero, so 1 is the second level.
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 1);
    EXPECT_FALSE(InputManager::Instance()->InputAllowed);
}

}  // namespace
