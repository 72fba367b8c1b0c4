// The sound switch and what the game plays on its moments.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/ball.h"
#include "board/spawner.h"
#include "effects_fixture.h"
#include "feedback/game_sounds.h"
#include "feedback/sounds_toggle.h"
#include "flow/game_state_manager_base.h"
#include "platform/asset.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"
#include "screens/button_clicked_event_raiser.h"
#include "support/recording_audio.h"

namespace {

using effects_test::kFrame;

// Raises the game's static events by hand and checks which clips reach a recording audio backend,
// in which order and at what pitch. It also checks how the sound switch, the engine's mute and the
// stored preference follow one another. The events need no player, spawner or level behind them,
// only a GameSounds in the scene that listens. Each test steps the scene once after adding its
// components and before raising anything.
class Sounds : public effects_test::EffectsFixture {
protected:
    Sounds() {
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        // The mute is global and one of the tests ends with it on, so it is cleared here for the
        // next one.
        engine::Audio::SetMuted(false);
    }

    GameSounds& AddSounds() {
        return Add<GameSounds>("Sounds", [](GameSounds& s, engine::SceneObject&) {
            s.shot.clip = "sounds/shot.wav";
            s.merge.clip = "sounds/merge.wav";
            s.decline.clip = "sounds/decline.wav";
            s.targetReached.clip = "sounds/target.wav";
            s.levelComplete.clip = "sounds/level_complete.wav";
            s.click.clip = "sounds/click.wav";
            // Two semitones a merge with a ceiling of four gives a chain the offsets 0, 2, 4, 4.
            s.mergeSemitoneStep = 2;
            s.mergeMaxSemitones = 4;
            s.levelCompleteDelay = 0.25f;
        });
    }
    SoundsToggle& AddToggle() { return AddSwitch<SoundsToggle>("SoundButton"); }
    // A clip is listed without folder and extension, so sounds/shot.wav comes back as shot.
    std::vector<std::string> Names() const { return audio.Sounds(); }

    test_support::RecordingAudio audio;
    // Bound to the recorder's own list and not a copy, so it shows each play as it is recorded.
    const std::vector<test_support::RecordingAudio::Played>& played = audio.played;
};

TEST_F(Sounds, EachMomentPlaysItsSoundAndAChainClimbsInPitchUpToItsCeiling) {
    AddSounds();
    scene.Step(kFrame);
    Ball ball;
    FSM::PlayerController::PlayerShotEvent.Raise();
    // Four merges with no spawn allowed in between count as one chain. The spawn event that
    // follows ends it, so the fifth merge is back at the base pitch.
    for (int i = 0; i < 4; ++i) Spawner::MergeEvent.Raise();
    Spawner::PlayerSpawnAllowedEvent.Raise();
    Spawner::MergeEvent.Raise();
    Ball::DeclinedEvent.Raise(&ball);
    // The second flag asks for the sound, so of these two presses only the first adds a click.
    ButtonClickedEventRaiser::ButtonClickedEvent.Raise({true, true});
    ButtonClickedEventRaiser::ButtonClickedEvent.Raise({true, false});  // a button that asks for no sound
    Spawner::TargetReachedEvent.Raise(&ball);
    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::Gameplay, GameState::LevelComplete});
    EXPECT_EQ(Names().back(), "target") << "the fanfare waits for the chime";
    // Runs past the quarter-second delay, so the fanfare joins the list.
    scene.Run(2, kFrame);

    EXPECT_EQ(Names(), (std::vector<std::string>{"shot", "merge", "merge", "merge", "merge", "merge",
                                                 "decline", "click", "target", "level_complete"}));
    // A semitone is a factor of about 1.0595, so the chain expects 1, 1.1225, 1.2599 and 1.2599
    // again. The shot is played[0], which puts the five merges at 1 to 5.
    const float semitone = std::exp2(1.0f / 12);
    // clang-format off
    const float pitches[] = {1, semitone * semitone, std::pow(semitone, 4.0f), std::pow(semitone, 4.0f), 1};
    // clang-format on
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(played[1 + i].pitch, pitches[i], 1e-4f) << "merge " << i;
}

TEST_F(Sounds, TheSwitchSilencesEverythingAndIsStoredForTheNextLaunch) {
    AddSounds();
    SoundsToggle& toggle = AddToggle();
    // One list hears the static event, the other the event of this toggle; a press must reach
    // both.
    std::vector<bool> raised, own;
    engine::Connection all =
        SoundsToggle::SoundsEnabledStateChangedEvent.Connect([&](bool on) { raised.push_back(on); });
    engine::Connection mine = toggle.ValueChangedEvent.Connect([&](bool on) { own.push_back(on); });
    scene.Step(kFrame);
    engine::Button* button = toggle.GetComponent<engine::Button>();

    button->onClick.Invoke();
    EXPECT_FALSE(toggle.enabledState->activeSelf());
    EXPECT_TRUE(toggle.disabledState->activeSelf());
    EXPECT_TRUE(engine::Audio::Muted());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("SoundsEnabledKey", -1), 0);
    FSM::PlayerController::PlayerShotEvent.Raise();
    Spawner::MergeEvent.Raise();
    EXPECT_TRUE(played.empty());

    button->onClick.Invoke();
    EXPECT_TRUE(toggle.enabledState->activeSelf());
    EXPECT_FALSE(engine::Audio::Muted());
    EXPECT_EQ(engine::Prefs::GetInt("SoundsEnabledKey", -1), 1);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_EQ(own, raised);

    // Setting the state from code moves the visuals only: the mute stays off and no third event is
    // raised.
    toggle.Enabled(false);
    EXPECT_TRUE(toggle.disabledState->activeSelf()) << "set from code: shown only";
    EXPECT_FALSE(engine::Audio::Muted());
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(Sounds, AStoredOffIsSilentFromTheFirstFrameBeforeTheSettingsAreOpened) {
    engine::Prefs::SetInt("SoundsEnabledKey", 0);
    AddSounds();
    scene.Step(kFrame);
    // No toggle exists yet, so the silence comes from the stored value being applied without one.
    FSM::PlayerController::PlayerShotEvent.Raise();
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(engine::Audio::Muted());
    SoundsToggle& toggle = AddToggle();  // the settings screen opens later
    scene.Step(kFrame);
    EXPECT_TRUE(toggle.disabledState->activeSelf());
}

TEST_F(Sounds, ARunStartedMutedShowsTheSwitchOffAndLeavesTheStoredOneAlone) {
    engine::Prefs::SetInt("SoundsEnabledKey", 1);
    // This must follow the fixture's constructor, which clears the mute, and come before the
    // components that read it.
    engine::Audio::SetMuted(true);  // as --mute does before the scene loads
    AddSounds();
    SoundsToggle& toggle = AddToggle();
    scene.Step(kFrame);
    EXPECT_TRUE(toggle.disabledState->activeSelf());
    // The switch shows the mute in force, not the stored 1. Writing that back would turn one muted
    // run into silence on the next launch.
    EXPECT_EQ(engine::Prefs::GetInt("SoundsEnabledKey", -1), 1);
    toggle.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(engine::Audio::Muted()) << "the player can still turn it on";
}

}  // namespace
