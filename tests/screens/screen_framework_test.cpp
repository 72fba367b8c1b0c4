#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/generic_ui.h"
#include "screens/in_game_ui.h"
#include "screens/level_complete_ui.h"
#include "screens/level_failed_ui.h"
#include "screens/main_menu_ui.h"
#include "screens/settings_ui.h"
#include "screens_fixture.h"
#include "support/less_motion.h"

namespace {

using screens_test::kFrame;
using screens_test::kHidden;
using screens_test::kShown;
using screens_test::Look;
using screens_test::ScreensFixture;

class ScreenFramework : public ScreensFixture {};

TEST_F(ScreenFramework, WithoutRulesEachScreenShowsAtOnceInTheStatesItContains) {
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    InGameUI& game = AddScreen<InGameUI>("Game");
    GenericUI& hud = AddScreen<GenericUI>("Hud", [](GenericUI& s, engine::SceneObject&) {
        s.activeState = GameState::MainMenu | GameState::Gameplay;
    });
    // A rule for some other change must not make these fade.
    AddUIManager({{GameState::Shop, GameState::Gameplay, 1}});
    GameStateManager& states = StartGame();

    struct Step {
        GameState to;
        Look menu, game, hud;
    };
    const Step steps[] = {
        {GameState::MainMenu, kShown, kHidden, kShown},  // the start-up change from None
        {GameState::MainMenu, kShown, kHidden, kShown},  // into the same state again
        {GameState::Gameplay, kHidden, kShown, kShown},
        {GameState::Settings, kHidden, kHidden, kHidden},
        // Every mask holds the empty set of flags.
        {GameState::None, kShown, kShown, kShown},
        // A combined state shows only the screens that hold every one of its flags.
        {GameState::MainMenu | GameState::Gameplay, kHidden, kHidden, kShown},
    };
    bool first = true;
    for (const Step& step : steps) {
        if (!first) states.SetGameState(step.to);
        first = false;
        SCOPED_TRACE(ToString(step.to));
        EXPECT_EQ(LookOf(menu), step.menu);
        EXPECT_EQ(LookOf(game), step.game);
        EXPECT_EQ(LookOf(hud), step.hud);
    }
}

TEST_F(ScreenFramework, ARuleFadesOneScreenOutAndTheOtherInOverItsDuration) {
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    InGameUI& game = AddScreen<InGameUI>("Game");
    LevelCompleteUI& complete = AddScreen<LevelCompleteUI>("Complete");
    AddUIManager({{GameState::MainMenu, GameState::Gameplay, 4 * kFrame}});
    GameStateManager& states = StartGame();

    states.SetGameState(GameState::Gameplay);
    // The menu stops taking taps at once but stays in view; the overlay takes them at once.
    EXPECT_EQ(LookOf(menu), (Look{true, 1, false}));
    EXPECT_EQ(LookOf(game), (Look{true, 0, true}));
    // A screen that was not showing is not faded out: it would flash up first.
    EXPECT_EQ(LookOf(complete), kHidden);

    const float fadeIn[] = {0.25f, 0.5f, 0.75f};
    for (float alpha : fadeIn) {
        scene.Step(kFrame);
        EXPECT_EQ(LookOf(menu), (Look{true, 1 - alpha, false})) << "at " << alpha;
        EXPECT_EQ(LookOf(game), (Look{true, alpha, true})) << "at " << alpha;
    }
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(menu), kHidden);
    EXPECT_EQ(LookOf(game), kShown);
    EXPECT_EQ(LookOf(complete), kHidden);
}

TEST_F(ScreenFramework, WithLessMotionAFadeTakesAQuarterOfItsDurationAndEndsTheSame) {
    const LessMotion lessMotion;
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    InGameUI& game = AddScreen<InGameUI>("Game");
    AddUIManager({{GameState::MainMenu, GameState::Gameplay, 8 * kFrame}});
    GameStateManager& states = StartGame();

    states.SetGameState(GameState::Gameplay);
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(game), (Look{true, 0.5f, true})) << "half-way after one frame of two";
    EXPECT_EQ(LookOf(menu), (Look{true, 0.5f, false}));
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(menu), kHidden);
    EXPECT_EQ(LookOf(game), kShown);
}

TEST_F(ScreenFramework, TheFirstRuleForTheExactPairWinsAndAZeroDurationAppliesAtOnce) {
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    InGameUI& game = AddScreen<InGameUI>("Game");
    AddUIManager({
        {GameState::MainMenu | GameState::Settings, GameState::Gameplay, 8 * kFrame},  // another pair
        {GameState::MainMenu, GameState::Gameplay, 2 * kFrame},
        {GameState::MainMenu, GameState::Gameplay, 8 * kFrame},
        {GameState::Gameplay, GameState::Settings, 0},
    });
    GameStateManager& states = StartGame();

    states.SetGameState(GameState::Gameplay);
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(menu), (Look{true, 0.5f, false}));
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(menu), kHidden);
    EXPECT_EQ(LookOf(game), kShown);

    states.SetGameState(GameState::Settings);
    EXPECT_EQ(LookOf(game), kHidden) << "a fade of no length ends inside the change";
}

TEST_F(ScreenFramework, AStartRuleFadesOutTheScreensThatTheMenuDoesNotShow) {
    InGameUI& game = AddScreen<InGameUI>("Game");
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    AddUIManager({{GameState::None, GameState::MainMenu, 2 * kFrame}});
    StartGame();

    // Nothing was shown before the start, so everything counts as showing in None.
    EXPECT_TRUE(game.contents->activeSelf());
    EXPECT_FALSE(game.canvasGroup->blocksRaycasts);
    EXPECT_GT(game.canvasGroup->alpha, 0);
    scene.Run(2, kFrame);
    EXPECT_EQ(LookOf(game), kHidden);
    EXPECT_EQ(LookOf(menu), kShown);
}

// Opening and closing a screen within its fade: the screen the game returns to must come back
// whole, not be switched off when the fade that was hiding it ends.
TEST_F(ScreenFramework, AChangeMidFadeTakesOverFromTheFadeUnderWay) {
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    SettingsUI& settings = AddScreen<SettingsUI>("Settings");
    AddUIManager({{GameState::MainMenu, GameState::Settings, 4 * kFrame},
                  {GameState::Settings, GameState::MainMenu, 4 * kFrame}});
    GameStateManager& states = StartGame();

    states.SetGameState(GameState::Settings);
    scene.Step(kFrame);
    states.SetGameState(GameState::MainMenu);
    EXPECT_EQ(LookOf(menu), (Look{true, 0, true})) << "a fade in starts from nothing";
    EXPECT_EQ(LookOf(settings), (Look{true, 1, false}));
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(menu), (Look{true, 0.25f, true}));
    scene.Run(8, kFrame);
    EXPECT_EQ(LookOf(menu), kShown);
    EXPECT_EQ(LookOf(settings), kHidden);

    // The same, with the way back applied at once.
    states.SetGameState(GameState::Settings);
    scene.Step(kFrame);
    states.SetGameState(GameState::Gameplay);
    states.SetGameState(GameState::MainMenu);
    scene.Run(8, kFrame);
    EXPECT_EQ(LookOf(menu), kShown);
    EXPECT_EQ(LookOf(settings), kHidden);
}

// After a settings reload one tap completes two waits for it, and gameplay starts twice in one
// frame: the second start, which no rule names, must leave the first one's fades to finish.
TEST_F(ScreenFramework, AChangeThatConfirmsWhereAScreenIsHeadingLeavesItsFadeRunning) {
    MainMenuUI& menu = AddScreen<MainMenuUI>("Menu");
    InGameUI& game = AddScreen<InGameUI>("Game");
    LevelCompleteUI& complete = AddScreen<LevelCompleteUI>("Complete");
    AddUIManager({{GameState::MainMenu, GameState::Gameplay, 4 * kFrame}});
    GameStateManager& states = StartGame();

    states.SetGameState(GameState::Gameplay);
    states.SetGameState(GameState::Gameplay);
    const float fadeIn[] = {0, 0.25f, 0.5f, 0.75f};
    for (float alpha : fadeIn) {
        EXPECT_EQ(LookOf(menu), (Look{true, 1 - alpha, false})) << "at " << alpha;
        EXPECT_EQ(LookOf(game), (Look{true, alpha, true})) << "at " << alpha;
        scene.Step(kFrame);
    }
    EXPECT_EQ(LookOf(menu), kHidden);
    EXPECT_EQ(LookOf(game), kShown);
    EXPECT_EQ(LookOf(complete), kHidden);

    // With nothing under way the same change changes nothing either.
    states.SetGameState(GameState::Gameplay);
    EXPECT_EQ(LookOf(menu), kHidden);
    EXPECT_EQ(LookOf(game), kShown);
}

// A rule's delay holds the change's fades back: the screen coming in stays hidden, the one going
// out stays in view without taking presses, then both fade over the rule's duration.
TEST_F(ScreenFramework, ARulesDelayHoldsBothFadesBack) {
    InGameUI& game = AddScreen<InGameUI>("Game");
    LevelCompleteUI& complete = AddScreen<LevelCompleteUI>("Complete");
    BlendSetting win{GameState::Gameplay, GameState::LevelComplete, 2 * kFrame};
    win.delay = 3 * kFrame;
    AddUIManager({win});
    GameStateManager& states = StartGame();
    states.SetGameState(GameState::Gameplay);
    ASSERT_EQ(LookOf(game), kShown);

    states.SetGameState(GameState::LevelComplete);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(LookOf(complete), kHidden);
        EXPECT_EQ(LookOf(game), (Look{true, 1, false}));
        scene.Step(kFrame);
    }
    EXPECT_EQ(LookOf(complete), (Look{true, 0, true})) << "the fades begin once the delay is over";
    EXPECT_EQ(LookOf(game), (Look{true, 1, false}));
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(complete), (Look{true, 0.5f, true}));
    EXPECT_EQ(LookOf(game), (Look{true, 0.5f, false}));
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(complete), kShown);
    EXPECT_EQ(LookOf(game), kHidden);
}

TEST_F(ScreenFramework, EditorDefaultsGiveEachScreenItsOwnCanvasGroupAndItsState) {
    engine::SceneObject& object = scene.CreateObject("Screens");
    const engine::CanvasGroup& existing = object.AddComponent<engine::CanvasGroup>();
    auto check = [&](auto& screen, GameState expected) {
        screen.activeState = GameState::Shop;
        screen.canvasGroup = {};
        screen.ApplyEditorDefaults();
        EXPECT_EQ(screen.activeState, expected) << screen.TypeName;
        EXPECT_EQ(screen.canvasGroup.get(), &existing) << screen.TypeName;
    };
    check(object.AddComponent<MainMenuUI>(), GameState::MainMenu);
    check(object.AddComponent<InGameUI>(), GameState::Gameplay);
    check(object.AddComponent<LevelCompleteUI>(), GameState::LevelComplete);
    check(object.AddComponent<LevelFailedUI>(), GameState::LevelFailed);
    check(object.AddComponent<SettingsUI>(), GameState::Settings);

    engine::SceneObject& bare = scene.CreateObject("Bare");
    GenericUI& generic = bare.AddComponent<GenericUI>();
    generic.ApplyEditorDefaults();
    ASSERT_TRUE(generic.canvasGroup);
    EXPECT_EQ(&generic.canvasGroup->gameObject(), &bare) << "a screen without a group gets one";
}

}  // namespace
