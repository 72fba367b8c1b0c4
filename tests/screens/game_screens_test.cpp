#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/level_manager_base.h"
#include "platform/prefs.h"
#include "screens/button_clicked_event_raiser.h"
#include "screens/level_complete_ui.h"
#include "screens/level_failed_ui.h"
#include "screens/main_menu_ui.h"
#include "screens/settings_ui.h"
#include "screens_fixture.h"
#include "support/temp_dir.h"

namespace {

using screens_test::kFrame;
using screens_test::kHidden;
using screens_test::kShown;
using screens_test::ScreensFixture;
using ::testing::ElementsAre;

// How often a parameterless event was raised while this lives.
class Raised {
public:
    // The handler captures this object's address, which is why copying is deleted below: a copy
    // would never see its own count rise.
    explicit Raised(engine::Event<>& event) : id_(event.Connect([this] { ++count; })) {}
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;
    int count = 0;

private:
    // Declared after count, so it is built after it and destroyed before it, and the handler has a
    // live counter for as long as the connection exists.
    engine::Connection id_;
};

class GameScreens : public ScreensFixture {};

// All three menus live in one scene and are clicked in turn. The case that does open the settings
// has to stay last, because the state remains Settings afterwards and the others expect MainMenu.
TEST_F(GameScreens, TheMenuAsksForSettingsOnlyWithItsSettingsButtonSwitchedOn) {
    struct Case {
        const char* name;
        bool hasSettingsButton;
        bool wired;
        int expected;
    };
    const Case cases[] = {
        {"switched off", false, true, 0},
        {"switched on without a button", true, false, 0},
        {"switched on", true, true, 1},
    };
    // Buttons are collected here because the unwired case leaves its menu without a pointer to its
    // button.
    std::vector<engine::Button*> buttons;
    for (const Case& c : cases)
        AddScreen<MainMenuUI>(c.name, [&](MainMenuUI& menu, engine::SceneObject& contents) {
            engine::Button& button = AddButton(contents, "Settings");
            menu.hasSettingsButton = c.hasSettingsButton;
            if (c.wired) menu.settingsButton = &button;
            buttons.push_back(&button);
        });
    GameStateManager& states = StartGame();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Made anew on each pass, so every case counts from zero.
        Raised settings(MainMenuUI::SettingsButtonClickedEvent);
        buttons[i]->onClick.Invoke();
        EXPECT_EQ(settings.count, cases[i].expected) << cases[i].name;
        EXPECT_EQ(states.GameState(), cases[i].expected ? GameState::Settings : GameState::MainMenu)
            << cases[i].name;
    }
}

TEST_F(GameScreens, TheNextLevelButtonShowsAndItsPressRaisesTheEvent) {
    LevelCompleteUI& complete =
        AddScreen<LevelCompleteUI>("Complete", [](LevelCompleteUI& s, engine::SceneObject& c) {
            s.nextLevelButton = &AddButton(c, "Next");
            // Hidden beforehand, so finding it active after the start proves that the screen
            // switched it on.
            s.nextLevelButton->gameObject().SetActive(false);
        });
    StartGame();
    EXPECT_TRUE(complete.nextLevelButton->gameObject().activeSelf());

    Raised next(LevelCompleteUIEvents::NextLevelButtonClickedEvent);  // the name the game state manager uses
    complete.nextLevelButton->onClick.Invoke();
    EXPECT_EQ(next.count, 1);

    // Passing true hides the button rather than showing it.
    complete.ToggleNextButton(true);
    EXPECT_FALSE(complete.nextLevelButton->gameObject().activeSelf()) << "a shop offer takes its place";
}

// With a delay of four frames the screen is still hidden after three and shown on the fourth. In
// the second round the state changes after two frames, and four more are run, so a show still
// pending would have come due by then.
TEST_F(GameScreens, TheFailedScreenComesUpAfterItsDelayUnlessTheStateMovesOn) {
    LevelFailedUI& failed = AddScreen<LevelFailedUI>("Failed", [](LevelFailedUI& s, engine::SceneObject& c) {
        s.delay = 4 * kFrame;
        s.retryButton = &AddButton(c, "Retry");
    });
    GameStateManager& states = StartGame();
    states.SetGameState(GameState::Gameplay);

    states.SetGameState(GameState::LevelFailed);
    scene.Run(3, kFrame);
    EXPECT_EQ(LookOf(failed), kHidden);
    scene.Step(kFrame);
    EXPECT_EQ(LookOf(failed), kShown);
    Raised retry(LevelFailedUI::RetryButtonClickedEvent);
    failed.retryButton->onClick.Invoke();
    EXPECT_EQ(retry.count, 1);

    // Going back to Gameplay first makes the next LevelFailed a real change of state, which starts
    // the delay afresh.
    states.SetGameState(GameState::Gameplay);
    states.SetGameState(GameState::LevelFailed);
    scene.Run(2, kFrame);
    states.SetGameState(GameState::MainMenu);
    scene.Run(4, kFrame);
    EXPECT_EQ(LookOf(failed), kHidden) << "a show that was called off stays off";
}

// The level list of three, with a level manager that only counts the loads asked of it.
class CountingLevelManager : public LevelManagerBase {
public:
    void LoadLevel() override { calls->push_back("load"); }
    // LoadLevel uses this pointer without a check, so the fixture sets it before the manager joins
    // the scene.
    std::vector<std::string>* calls = nullptr;
};

class SettingsScreen : public GameScreens {
protected:
    // The preferences are opened on a temporary folder before any screen or manager exists, so
    // saved steps stay out of other tests. The level manager is wired while still outside the
    // scene and added once complete, and the game starts last.
    SettingsScreen() {
        engine::Prefs::Open(prefsDir.string());

        settings = &AddScreen<SettingsUI>("Settings", [](SettingsUI& s, engine::SceneObject& c) {
            s.closeSettingsButton = &AddButton(c, "Close");
            s.decrementLevelButton = &AddButton(c, "Decrement");
            s.incrementLevelButton = &AddButton(c, "Increment");
        });
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create("Levels");
        levels = &object->AddComponent<CountingLevelManager>();
        levels->levels = std::make_shared<Levels>();
        levels->levels->names = {"Level 1.json", "Level 2.json", "Level 3.json"};
        levels->levelIndex = std::make_shared<IntVariable>();
        levels->levelProgress = std::make_shared<FloatVariable>();
        levels->calls = &calls;
        scene.Add(std::move(object));
        states = &StartGame();
        close = CloseSettingsEvents();
        // Starting the game already asks for a load, which the tests must not find in their list.
        calls.clear();  // the first level of the game
    }

    // Writes to the same list as LoadLevel, so a test can tell which of the two came first.
    engine::Connection CloseSettingsEvents() {
        return SettingsUI::CloseSettingsButtonClickedEvent.Connect([this] { calls.push_back("close"); });
    }
    void Open() { states->SetGameState(GameState::Settings); }
    void Press(engine::Ref<engine::Button>& button) { button->onClick.Invoke(); }

    test_support::TempDir prefsDir{"screens"};
    SettingsUI* settings = nullptr;
    CountingLevelManager* levels = nullptr;
    GameStateManager* states = nullptr;
    std::vector<std::string> calls;
    engine::Connection close;
};

// A step starts from the list position being played, not from the raw index. With three levels and
// a loop from position 1, the indexes 3, 4, 5, 6 and 7 play 1, 2, 1, 2 and 1, so stepping from 7
// leads to 2 or 0. Position 0 lies outside the loop, which shows that stepping runs over the whole
// list.
TEST_F(SettingsScreen, StepsThroughTheLevelListFromTheLevelPlayedWrappingAtBothEnds) {
    struct Case {
        int index;
        int loopFromIndex;
        bool increment;
        int expected;
    };
    const Case cases[] = {
        {0, 0, false, 2},  // before the first is the last
        {2, 0, true, 0},   // after the last is the first
        {1, 0, true, 2},
        {1, 0, false, 0},
        // Index 7 plays list position 1 once the loop runs over positions 1 and 2.
        {7, 1, true, 2},
        {7, 1, false, 0},
    };
    Open();
    for (const Case& c : cases) {
        levels->levelIndex->SetValue(c.index);
        levels->loopFromIndex = c.loopFromIndex;
        Press(c.increment ? settings->incrementLevelButton : settings->decrementLevelButton);
        EXPECT_EQ(levels->CurrentLevelIndex(), c.expected) << c.index << (c.increment ? " + 1" : " - 1");
        EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), c.expected) << "the step is saved at once";
    }
}

// Steps mark a reload as pending, and closing carries it out once however many were made: two
// forward and one back give a single load. It comes before the close event, so listeners to that
// event run after the reload was asked for.
TEST_F(SettingsScreen, ClosingReloadsOnceBeforeItsEventAndOnlyAfterAStep) {
    Open();
    Press(settings->closeSettingsButton);
    EXPECT_THAT(calls, ElementsAre("close"));
    EXPECT_EQ(states->GameState(), GameState::MainMenu);

    calls.clear();
    Open();
    Press(settings->incrementLevelButton);
    Press(settings->incrementLevelButton);
    Press(settings->decrementLevelButton);
    Press(settings->closeSettingsButton);
    EXPECT_THAT(calls, ElementsAre("load", "close"));

    // A step made before the screen last opened is no longer pending.
    calls.clear();
    Open();
    Press(settings->incrementLevelButton);
    // Leaves the settings without the close button, so the pending reload is never carried out and
    // the next opening has to drop it.
    states->SetGameState(GameState::MainMenu);
    Open();
    Press(settings->closeSettingsButton);
    EXPECT_THAT(calls, ElementsAre("close"));
}

// Wrapping over an empty list would mean dividing by a count of zero. The index is set to 4 so
// that a reset to 0 would be noticed, and no reload may be left pending either.
TEST_F(SettingsScreen, WithoutLevelsTheStepButtonsDoNothing) {
    levels->levels->names.clear();
    levels->levelIndex->SetValue(4);
    Open();
    Press(settings->incrementLevelButton);
    Press(settings->decrementLevelButton);
    Press(settings->closeSettingsButton);
    EXPECT_EQ(levels->CurrentLevelIndex(), 4);
    EXPECT_THAT(calls, ElementsAre("close"));
}

TEST_F(GameScreens, AButtonPressAnnouncesItsFlagsAsTheyAreAtTheClick) {
    engine::SceneObject& object = scene.CreateObject("Button");
    engine::Button& button = object.AddComponent<engine::Button>();
    ButtonClickedEventRaiser& raiser = object.AddComponent<ButtonClickedEventRaiser>();
    raiser.vibro = false;
    // A raiser without a button beside it has to get through the step below without failing.
    scene.CreateObject("No button").AddComponent<ButtonClickedEventRaiser>();
    scene.Step(kFrame);

    std::vector<std::pair<bool, bool>> seen;
    engine::Connection id = ButtonClickedEventRaiser::ButtonClickedEvent.Connect(
        [&](ButtonClickedInfo info) { seen.emplace_back(info.vibro, info.sound); });
    button.onClick.Invoke();
    // Changed between two clicks without a frame in between, so the second event is right only if
    // the flags are read at the moment of the click.
    raiser.sound = false;
    button.onClick.Invoke();
    id.Disconnect();
    EXPECT_THAT(seen, ElementsAre(std::pair(false, true), std::pair(false, false)));
}

}  // namespace
