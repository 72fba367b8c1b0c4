// The vibration switch, its button, and the pulses the game's moments ask for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "feedback/sounds_toggle.h"
#include "feedback/vibration_toggle.h"
#include "feedback/vibro_manager.h"
#include "feedback/vibro_manager_helper.h"
#include "flow/finish.h"
#include "flow/game_state_manager_base.h"
#include "platform/haptics/haptics.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/button.h"
#include "screens/button_clicked_event_raiser.h"

namespace {

using effects_test::kFrame;

// What the device was asked for, in order.
struct Pulses final : engine::HapticsBackend {
    // The list belongs to the fixture; this backend only points to it and must be gone before the
    // list is.
    explicit Pulses(std::vector<HapticKind>* out) : played(out) {}
    // The pattern is dropped, since the tests compare only the kinds and their order.
    void Play(HapticKind kind, engine::HapticPattern) override { played->push_back(kind); }
    std::vector<HapticKind>* played;
};

// Swaps the global haptics backend for one that records, so a test can raise an event or press the
// button and compare the kinds in played with what it expects.
class Vibration : public effects_test::EffectsFixture {
protected:
    Vibration() { engine::Haptics::SetBackend(std::make_unique<Pulses>(&played)); }
    // A destructor's body runs before the members are destroyed, so the backend that points to
    // played is removed while that list still exists.
    ~Vibration() override { engine::Haptics::SetBackend(nullptr); }

    // The settings screen's button: a Button with its toggle and two visuals.
    VibrationToggle& AddToggle() { return AddSwitch<VibrationToggle>("VibrationButton"); }
    // The helper and its manager on one object, as in the main scene.
    VibroManagerHelper& AddHelper(VibrationToggle* toggle, bool consoleOutput = true) {
        // The finish, the win, the loss and the button press each get a kind of their own, so the
        // recorded list shows which moment caused a pulse.
        settings->finishLine = HapticKind::HeavyImpact;
        settings->levelComplete = HapticKind::Success;
        settings->levelFailed = HapticKind::Failure;
        settings->uiButtonPress = HapticKind::LightImpact;
        return Add<VibroManagerHelper>("Vibro", [&](VibroManagerHelper& h, engine::SceneObject& o) {
            // The toggle may be null; the manager then goes by the stored switch alone.
            o.AddComponent<VibroManager>().toggle = toggle;
            h.androidSettings = settings;
            // The iOS set is left as built, because the pulses expected in these tests are those
            // of the Android set.
            h.iosSettings = std::make_shared<VibroSettings>();
            h.consoleOutput = consoleOutput;
        });
    }
    static bool Shows(const VibrationToggle& t) {
        // Exactly one of the two visuals may be active; both or neither fails the test here,
        // whatever the caller goes on to check.
        EXPECT_NE(t.enabledState->activeSelf(), t.disabledState->activeSelf());
        return t.enabledState->activeSelf();
    }

    std::vector<HapticKind> played;
    std::shared_ptr<VibroSettings> settings = std::make_shared<VibroSettings>();
};

TEST_F(Vibration, TheStoredSwitchDecidesWithOrWithoutAToggle) {
    // clang-format off
    struct Case { const char* stored; int value; bool toggle; bool on; };
    // A value of -1 means the key is left unset, which counts as on. The text in the first column
    // only labels failures.
    const Case cases[] = {
        {"nothing", -1, true,  true},
        {"1",        1, true,  true},
        {"0",        0, true,  false},
        {"2",        2, true,  false},  // anything but 1 is off
        {"0",        0, false, false},  // no toggle linked: still the stored switch
        {"nothing", -1, false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The cases share one preference store, so the key of the case before must go or a
        // "nothing" row would read it.
        engine::Prefs::DeleteAll();
        if (c.value >= 0) engine::Prefs::SetInt("VibroEnabled", c.value);
        VibrationToggle* toggle = c.toggle ? &AddToggle() : nullptr;
        VibroManagerHelper& helper = AddHelper(toggle);
        scene.Step(kFrame);
        // Drops whatever was played during start-up, so the count below belongs to the one call
        // that follows.
        played.clear();
        // Calls the manager directly, so the switch is tested without the helper's events in the
        // way.
        helper.vibroManager->Vibrate(HapticKind::MediumImpact);
        EXPECT_EQ(played.size(), c.on ? 1u : 0u) << "stored " << c.stored << (c.toggle ? "" : ", no toggle");
        if (toggle) {
            EXPECT_EQ(Shows(*toggle), c.on) << "stored " << c.stored;
        }
        // Both objects go before the next case, or it would run with two helpers in the scene. The
        // helper goes first because the manager on its object points to the toggle.
        engine::DestroyImmediate(&helper.gameObject());
        if (toggle) engine::DestroyImmediate(&toggle->gameObject());
    }
}

TEST_F(Vibration, APressFlipsShowsAndStoresTheSwitchAndAnnouncesIt) {
    VibrationToggle& toggle = AddToggle();
    VibroManagerHelper& helper = AddHelper(&toggle);
    scene.Step(kFrame);
    // The manager's own event and the toggle's static one are recorded apart, and both must report
    // the same two changes.
    std::vector<bool> managerSaw, toggleSaw;
    engine::Connection mine =
        helper.vibroManager->VibrationStateChangedEvent.Connect([&](bool on) { managerSaw.push_back(on); });
    engine::Connection all =
        VibrationToggle::VibrationEnabledStateChangedEvent.Connect([&](bool on) { toggleSaw.push_back(on); });
    engine::Button* button = toggle.GetComponent<engine::Button>();

    // Nothing is stored at first, so the switch starts on and the first press turns it off.
    button->onClick.Invoke();
    EXPECT_FALSE(Shows(toggle));
    EXPECT_EQ(engine::Prefs::GetInt("VibroEnabled", -1), 0);
    button->onClick.Invoke();
    EXPECT_TRUE(Shows(toggle));
    EXPECT_EQ(engine::Prefs::GetInt("VibroEnabled", -1), 1);
    EXPECT_EQ(managerSaw, (std::vector<bool>{false, true}));
    EXPECT_EQ(toggleSaw, (std::vector<bool>{false, true}));
    EXPECT_TRUE(played.empty()) << "the press itself buzzes only through a ButtonClickedEventRaiser";

    toggle.Enabled(false);
    EXPECT_FALSE(Shows(toggle)) << "set from code: shown, not announced";
    EXPECT_EQ(toggleSaw.size(), 2u);
}

TEST_F(Vibration, TheHelperInitialisesLikeEveryManagerAndRunsWhatWasQueued) {
    // The capture opens before the helper is added, so that its start-up line is caught.
    engine::Log::Capture log;
    bool ran = false;
    // Queued before this test has a helper. The callback copies the flag as it runs, so ran ends
    // up true only if the callback ran and found the helper already initialised.
    VibroManagerHelper::ExecuteAfterInitialization([&] { ran = VibroManagerHelper::Initialized; });
    AddHelper(nullptr);
    scene.Step(kFrame);
    EXPECT_TRUE(log.Contains("VibroManagerHelper initialized"));
    EXPECT_TRUE(ran);
}

TEST_F(Vibration, EachMomentPlaysItsKindAndIsLoggedWithTheStoredSwitch) {
    engine::Prefs::SetInt("VibroEnabled", 1);
    AddHelper(nullptr);
    scene.Step(kFrame);
    // Opened after the first step, so start-up lines stay out of the exact comparison below.
    engine::Log::Capture log;
    using GS = GameState;
    // Raises the event alone, with no state manager in the scene, so any pair of states can be
    // tried, even a change from a state to itself.
    auto change = [](GS from, GS to) { GameStateManagerBase::GameStateChangedEvent.Raise({from, to}); };

    Finish::PlayerReachedFinishEvent.Raise();
    change(GS::Gameplay, GS::LevelComplete);
    change(GS::LevelComplete, GS::LevelComplete);  // a change into it plays, even from itself
    change(GS::Shop, GS::LevelComplete);           // but not back from the shop opened on it
    change(GS::Gameplay, GS::LevelFailed);
    change(GS::MainMenu, GS::MainMenu);
    // A combined state holds the level-complete flag but is not equal to it, so it gives no pulse.
    change(GS::Gameplay, GS::LevelComplete | GS::Shop);  // not exactly level complete
    // The first flag asks for the vibration: this press buzzes although it wants no sound, and the
    // next one, with the flags swapped, does not.
    ButtonClickedEventRaiser::ButtonClickedEvent.Raise({true, false});
    ButtonClickedEventRaiser::ButtonClickedEvent.Raise({false, true});
    // Turning the sounds off or on each gives the button's pulse, which makes the last two
    // entries.
    SoundsToggle::SoundsEnabledStateChangedEvent.Raise(false);
    SoundsToggle::SoundsEnabledStateChangedEvent.Raise(true);

    // Eleven events give seven pulses. The silent four are the return from the shop, the menu
    // change, the combined state and the press without the vibration flag.
    EXPECT_EQ(played,
              (std::vector<HapticKind>{HapticKind::HeavyImpact, HapticKind::Success, HapticKind::Success,
                                       HapticKind::Failure, HapticKind::LightImpact, HapticKind::LightImpact,
                                       HapticKind::LightImpact}));
    // The log must hold these seven lines and no others, in the order of the pulses.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "<color=green>Vibration [True]: Finish line (HeavyImpact)</color>",
                               "<color=green>Vibration [True]: Level complete (Success)</color>",
                               "<color=green>Vibration [True]: Level complete (Success)</color>",
                               "<color=green>Vibration [True]: Level failed (Failure)</color>",
                               "<color=green>Vibration [True]: UI button pressed (LightImpact)</color>",
                               "<color=green>Vibration [True]: UI button pressed (LightImpact)</color>",
                               "<color=green>Vibration [True]: UI button pressed (LightImpact)</color>",
                           }));
}

TEST_F(Vibration, SwitchedOffNothingPlaysButRequestsAreStillLogged) {
    engine::Prefs::SetInt("VibroEnabled", 0);
    AddHelper(nullptr);
    scene.Step(kFrame);
    engine::Log::Capture log;
    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::Gameplay, GameState::LevelComplete});
    EXPECT_TRUE(played.empty());
    // The bracket shows the stored switch, so a request that was logged but not played reads
    // False.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"<color=green>Vibration [False]: Level complete (Success)</color>"}));
}

TEST_F(Vibration, WithoutAManagerOnItsObjectTheHelperIgnoresEverythingSilently) {
    Add<VibroManagerHelper>("Vibro", [&](VibroManagerHelper& h, engine::SceneObject&) {
        h.androidSettings = settings;
        // Logging is on, so an empty log means the helper did nothing, not that its output was
        // switched off.
        h.consoleOutput = true;
    });
    scene.Step(kFrame);
    // Only what follows the first step must be silent; start-up lines are not looked at.
    engine::Log::Capture log;
    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::Gameplay, GameState::LevelComplete});
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
