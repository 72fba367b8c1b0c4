// The shipped main scene's screens, played with taps at the places where their buttons are drawn.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"  // state names in failure messages

namespace {

// At this step the 90 frames of Settle come to 1.5 seconds, and the 50 to 80 frames accepted for
// the win's beat to about 0.83 to 1.33 seconds.
constexpr float kFrame = 1.0f / 60;
// Names of objects directly under the UI root. ScreensShowing reports in this order, so an
// expectation that lists several screens must follow it.
const char* const kScreens[] = {"InGame", "MainMenu", "LevelComplete", "LevelFailed", "Settings"};

// Runs the real scene file with scripted input and a private prefs directory. A test taps, steps
// frames and then reads state, texts and alphas back from the scene.
class ShippedMainScene : public ::testing::Test {
protected:
    // The order matters: types, asset roots, prefs and input are in place before LoadScene builds
    // objects that may need them. The load listener goes in after LoadScene but before the first
    // step, so loads during that step are counted. Tests therefore compare loadCount with a value
    // they took earlier, not with a fixed number.
    ShippedMainScene() {
        RegisterGameTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Resources::SetRoot(MERGESHOT_ASSETS_DIR "/resources");
        // mkdtemp replaces the X characters in place, so afterwards `pattern` holds the name of a
        // new directory. Progress saved by one test can't change the starting level of another.
        std::string pattern = ::testing::TempDir() + "mergeshot-screens-XXXXXX";
        if (::mkdtemp(pattern.data())) prefsDir = pattern;
        engine::Prefs::Open(prefsDir.string());
        engine::Input::SetScreenSize({1080, 1920});
        engine::Input::SetSource(&script);
        engine::LoadScene(scene, MERGESHOT_ASSETS_DIR "/scenes/main.json");
        loads = LevelManagerBase::LevelLoadedEvent.Add([this](Level*) { ++loadCount; });
        scene.Step(kFrame);
    }
    // The event and the input source are static and outlive the fixture, while the listener
    // captures `this` and the source is a member. Both are detached here, before the members are
    // destroyed.
    ~ShippedMainScene() override {
        LevelManagerBase::LevelLoadedEvent.Remove(loads);
        engine::Input::SetSource(nullptr);
        std::filesystem::remove_all(prefsDir);
    }

    // Paths are relative to the root named "UI". A missing object throws with its path, so a
    // renamed or moved element ends the test with a clear message instead of a null dereference in
    // a caller.
    engine::SceneObject& Find(const std::string& path) {
        engine::Transform* ui = nullptr;
        for (const auto& root : scene.roots())
            if (root->name() == "UI") ui = &root->transform();
        engine::Transform* found = ui ? ui->Find(path) : nullptr;
        if (!found) throw std::runtime_error("no UI/" + path + " in the main scene");
        return found->gameObject();
    }
    const std::string& TextOf(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    // Looks at the active flag of the contents, not at alpha, so a screen in the middle of a fade
    // can still count as showing. That is why tests call Settle before they compare
    // ScreensShowing.
    bool Showing(const std::string& screen) { return Find(screen + "/Contents").activeSelf(); }
    std::vector<std::string> ScreensShowing() {
        std::vector<std::string> showing;
        for (const char* screen : kScreens)
            if (Showing(screen)) showing.emplace_back(screen);
        return showing;
    }

    // A tap in the middle of the element, as drawn, then time for every fade to end.
    void Tap(const std::string& path) {
        // The position is read at the moment of the tap, so it follows the current screen size and
        // layout.
        const engine::Vec2 at = Find(path).GetComponent<engine::RectTransform>()->screenRect().center();
        // Scheduled for the coming frame, the first one that the Run below steps.
        script.Tap(engine::Time::frameCount() + 1, at);
        scene.Run(2, kFrame);
    }
    // Long enough for the slowest rule: the win's beat and fade.
    void Settle() { scene.Run(90, kFrame); }
    GameState State() { return GameStateManagerBase::Instance()->GameState(); }

    std::filesystem::path prefsDir;
    // Declared before the scene and so destroyed after it: the scripted input is still there while
    // the scene's objects go away.
    engine::ScriptedInput script;
    engine::Scene scene;
    engine::Subscription loads = 0;
    int loadCount = 0;
};

TEST_F(ShippedMainScene, EveryButtonIsFingerSizedAndOnTheScreen) {
    for (engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}}) {
        engine::Input::SetScreenSize(screen);
        std::vector<engine::Button*> buttons;
        Find("").GetComponentsInChildren(buttons, true);
        // Without a minimum count, a scene in which no buttons were found would pass the loops
        // below with nothing checked.
        ASSERT_GE(buttons.size(), 6u);
        for (const engine::Button* button : buttons) {
            const engine::Rect rect = button->GetComponent<engine::RectTransform>()->screenRect();
            const std::string name = button->gameObject().Path() + " on " + std::to_string(screen.y);
            // The finger size is measured in pixels of the 1080 by 1920 screen alone; the taller
            // shape is checked just for buttons that leave the screen.
            if (screen.y == 1920) {
                EXPECT_GE(rect.size.x, 140) << name;
                EXPECT_GE(rect.size.y, 140) << name;
            }
            // Two opposite corners inside the screen put the whole axis-aligned rectangle inside
            // it.
            EXPECT_TRUE(engine::Rect({0, 0}, screen).Contains(rect.min)) << name;
            EXPECT_TRUE(engine::Rect({0, 0}, screen).Contains(rect.min + rect.size)) << name;
        }
    }
}

TEST_F(ShippedMainScene, TapsLeadFromTheMenuThroughSettingsAndALevelIntoTheNext) {
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"}) << "the start shows the menu alone";
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 1");
    // The baseline for the load checks below: closing the settings unchanged must add nothing, and
    // closing them after a change must add one.
    const int loadsAtStart = loadCount;

    Tap("MainMenu/Contents/SettingsButton");
    EXPECT_EQ(State(), GameState::Settings) << "the settings button lies outside the tap area";
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"Settings"});
    Tap("Settings/Contents/Panel/CloseButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(loadCount, loadsAtStart) << "nothing was stepped";

    // Two steps up and one down leave a net change of one, from level 1 to level 2. The load count
    // rises by one for the whole visit, not once per button tap.
    Tap("MainMenu/Contents/SettingsButton");
    Tap("Settings/Contents/Panel/IncrementLevelButton");
    Tap("Settings/Contents/Panel/IncrementLevelButton");
    Tap("Settings/Contents/Panel/DecrementLevelButton");
    EXPECT_EQ(TextOf("Settings/Contents/Panel/LevelText"), "Level 2");
    Tap("Settings/Contents/Panel/CloseButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(loadCount, loadsAtStart + 1);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 2");

    Tap("MainMenu/Contents/MainMenuTap");
    EXPECT_EQ(State(), GameState::Gameplay);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"InGame"});
    // The expected text is built from the shipped variable, so retuning a level's target doesn't
    // break this test as long as the target is at least 4.
    const int target = engine::Assets::Load<IntVariable>("variables/TargetValue.json")->Value();
    EXPECT_GE(target, 4);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/TargetBadge/TargetText"), "Target " + std::to_string(target));
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/LevelText"), "Level 2");

    // Raising the event by hand stands for a win without playing the board. The state has to
    // change inside the call, since no frame is stepped before the check.
    Spawner::TargetReachedEvent.Raise(nullptr);
    ASSERT_EQ(State(), GameState::LevelComplete);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"LevelComplete"});
    Tap("LevelComplete/Contents/NextLevelButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    // The stored index is zero-based and the label one-based: the game began at index 0, the
    // settings moved it to 1 and the win to 2, which the menu shows as "Level 3".
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 2);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 3");
}

// The target is reached: the game is in LevelComplete at once, but the winning board stays in
// full view for a beat before the level-complete screen comes in.
TEST_F(ShippedMainScene, TheWinningBoardIsShownForABeatBeforeTheLevelCompleteScreen) {
    Tap("MainMenu/Contents/MainMenuTap");
    Settle();
    Spawner::TargetReachedEvent.Raise(nullptr);
    EXPECT_EQ(State(), GameState::LevelComplete);
    auto* screen = Find("LevelComplete").GetComponent<engine::CanvasGroup>();
    int hiddenFrames = 0;
    // The cap of 600 frames, ten seconds, ends the loop if the screen never comes in; the upper
    // bound below then reports the failure.
    while (!Showing("LevelComplete") && hiddenFrames < 600) {
        EXPECT_EQ(screen->alpha, 0);
        scene.Step(kFrame);
        ++hiddenFrames;
    }
    EXPECT_GE(hiddenFrames, 50) << "about a second of the board alone";
    EXPECT_LE(hiddenFrames, 80);
    // Half a second more for the fade, after which alpha must be exactly 1.
    scene.Run(30, kFrame);
    EXPECT_EQ(screen->alpha, 1);
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"LevelComplete"});
}

// On every shipped board and both phone shapes, the buttons of the end screens leave the board
// in sight: a player reaches for them without covering the balls.
TEST_F(ShippedMainScene, TheEndScreensButtonsStayClearOfEveryShippedBoard) {
    LevelManagerBase& levels = *LevelManagerBase::Instance();
    const engine::Camera& camera = *engine::Camera::main();
    for (engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}}) {
        engine::Input::SetScreenSize(screen);
        for (int index = 0; index < levels.LevelCount(); ++index) {
            levels.SetLevelIndex(index);
            // No frame is stepped after the load, so the balls are compared where LoadLevel leaves
            // them, before any physics can move them.
            levels.LoadLevel();
            ASSERT_TRUE(levels.LevelLoaded());
            for (const char* button :
                 {"LevelComplete/Contents/NextLevelButton", "LevelFailed/Contents/RetryButton"}) {
                const engine::Rect rect = Find(button).GetComponent<engine::RectTransform>()->screenRect();
                for (const engine::Ref<Ball>& ball : Spawner::Instance()->balls) {
                    const engine::Vec3 centre = ball->transform().position();
                    const engine::Vec2 at(camera.WorldToScreenPoint(centre));
                    // A point half a world unit above the centre is projected too, and its
                    // distance from the projected centre gives the ball's radius in pixels for
                    // this camera and screen.
                    const engine::Vec2 top(camera.WorldToScreenPoint(centre + engine::Vec3(0, 0.5f, 0)));
                    const float radius = glm::length(top - at);
                    // Screen y grows upwards, so the ball's lowest point must lie above the
                    // button's top edge. With a centre at y 900 and a radius of 60, the button has
                    // to end below 840.
                    EXPECT_GT(at.y - radius, rect.min.y + rect.size.y)
                        << button << " covers " << ball->gameObject().name() << " of level " << index + 1
                        << " on " << screen.y;
                }
            }
        }
    }
}

// The tap that starts a reloaded level fades the menu out and the game in like any other tap.
TEST_F(ShippedMainScene, AfterASettingsReloadTheTapFadesLikeAnyOther) {
    auto alphaOf = [this](const std::string& screen) {
        return Find(screen).GetComponent<engine::CanvasGroup>()->alpha;
    };
    // The alpha of the in-game screen over the frames after a tap on the menu.
    auto fadeAfterTap = [&] {
        const engine::Vec2 at = Find("MainMenu/Contents/MainMenuTap")
                                    .GetComponent<engine::RectTransform>()
                                    ->screenRect()
                                    .center();
        script.Tap(engine::Time::frameCount() + 1, at);
        std::vector<float> alphas;
        for (int frame = 0; frame < 20; ++frame) {
            scene.Step(kFrame);
            alphas.push_back(alphaOf("InGame"));
            if (frame == 3) {
                EXPECT_GT(alphaOf("MainMenu"), 0) << "the menu fades out";
            }
        }
        return alphas;
    };
    const std::vector<float> first = fadeAfterTap();
    EXPECT_EQ(State(), GameState::Gameplay);
    // A value strictly between 0 and 1 on the fourth frame tells a fade from a cut, which would
    // make the comparison at the end meaningless.
    ASSERT_GT(first[3], 0);
    ASSERT_LT(first[3], 1) << "the shipped rules fade the game in";

    // The win moves the index from 0 to 1 and the settings bring it back to 0, so the second fade
    // starts from the menu on the same level as the first.
    Spawner::TargetReachedEvent.Raise(nullptr);
    Settle();
    Tap("LevelComplete/Contents/NextLevelButton");
    Settle();
    Tap("MainMenu/Contents/SettingsButton");
    Settle();
    Tap("Settings/Contents/Panel/DecrementLevelButton");
    const int loadsBefore = loadCount;
    Tap("Settings/Contents/Panel/CloseButton");
    ASSERT_EQ(loadCount, loadsBefore + 1) << "closing the settings reloads the level";
    Settle();
    ASSERT_EQ(State(), GameState::MainMenu);

    // Compares the 20 samples exactly, so a fade that starts a frame late or runs at another speed
    // fails.
    EXPECT_EQ(fadeAfterTap(), first);
    EXPECT_EQ(State(), GameState::Gameplay);
}

}  // namespace
