// The music: its own switch, kept across launches, the dip under the fanfare, and the sound
// switch over it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects_fixture.h"
#include "feedback/game_music.h"
#include "feedback/music_toggle.h"
#include "flow/game_state_manager_base.h"
#include "platform/asset.h"
#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "platform/ui/button.h"
#include "support/recording_audio.h"

namespace {

using effects_test::kFrame;

class Music : public effects_test::EffectsFixture {
protected:
    Music() {
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::Audio::SetMuted(false);
    }
    // Runs before the members are destroyed, so the recording device still exists when the music
    // is taken away. The scene belongs to the base class and goes after both.
    ~Music() override { engine::Audio::SetMusic(nullptr); }

    // With these values a dip that ends as the fanfare starts begins 0.3 - 0.1 = 0.2 s after the
    // win, and its floor is 0.5 * 0.2 = 0.1.
    GameMusic& AddMusic() {
        return Add<GameMusic>("Music", [](GameMusic& m, engine::SceneObject&) {
            m.loop.clip = "sounds/music.wav";
            m.loop.volume = 0.5f;
            m.fanfare.clip = "sounds/level_complete.wav";
            m.fanfareDelay = 0.3f;
            m.duckedVolume = 0.2f;
            m.duckSeconds = 0.1f;
        });
    }
    MusicToggle& AddToggle() { return AddSwitch<MusicToggle>("MusicButton"); }
    // The level the device's music was last asked to be at, -1 for none.
    float Heard() const { return audio.musicAsked() ? audio.musicGain() : -1; }
    // Steps whole frames and rounds up: Run(0.1f) is one frame of 0.125 s, Run(0.25f) exactly two,
    // Run(0.6f) five.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) scene.Step(kFrame);
    }

    test_support::RecordingAudio audio;
};

TEST_F(Music, AStoreWithoutTheKeyPlaysTheLoopAndTheSwitchIsKeptForTheNextLaunch) {
    engine::Prefs::SetInt("SoundsEnabledKey", 1);  // a store from before the game had music
    GameMusic& music = AddMusic();
    MusicToggle& toggle = AddToggle();
    std::vector<bool> raised;
    engine::Connection c =
        MusicToggle::MusicEnabledStateChangedEvent.Connect([&](bool on) { raised.push_back(on); });
    scene.Step(kFrame);
    ASSERT_NE(music.loop.sound, nullptr);
    EXPECT_FLOAT_EQ(Heard(), 0.5f);
    EXPECT_TRUE(engine::Audio::MusicPlaying());
    EXPECT_TRUE(toggle.enabledState->activeSelf());

    toggle.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(engine::Prefs::GetInt("MusicEnabledKey", -1), 0);
    EXPECT_FALSE(engine::Audio::MusicPlaying());
    EXPECT_FALSE(engine::Audio::Muted()) << "the sounds play on";
    // Four more frames, so that an update which asked for the loop again while switched off would
    // show in Heard().
    Run(0.5f);
    EXPECT_FLOAT_EQ(Heard(), -1);
    // Exactly one entry: the first step, which applies the stored state, raises nothing, and the
    // click raises once.
    EXPECT_EQ(raised, std::vector<bool>{false});

    // Both objects go but the store stays, so the new pair has just the saved 0 to start from.
    scene.DestroyImmediate(music.gameObject());  // the next launch
    scene.DestroyImmediate(toggle.gameObject());
    EXPECT_FALSE(engine::Audio::MusicPlaying());
    audio.music.clear();
    GameMusic& again = AddMusic();
    MusicToggle& shown = AddToggle();
    scene.Step(kFrame);
    EXPECT_FALSE(again.enabled());
    EXPECT_FALSE(engine::Audio::MusicPlaying());
    EXPECT_TRUE(shown.disabledState->activeSelf());
    shown.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(engine::Audio::MusicPlaying());
    EXPECT_EQ(engine::Prefs::GetInt("MusicEnabledKey", -1), 1);
}

TEST_F(Music, ItDipsUnderTheFanfareAndComesBackAfterIt) {
    GameMusic& music = AddMusic();
    scene.Step(kFrame);
    ASSERT_NE(music.fanfare.sound, nullptr);
    // Taken from the loaded clip, so the waits below follow the asset's real length.
    const float fanfare = music.fanfare.sound->seconds();
    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::Gameplay, GameState::LevelComplete});
    Run(0.1f);
    EXPECT_FLOAT_EQ(Heard(), 0.5f) << "the target's chime plays over the music";
    // Now 0.375 s after the win, past the fanfare's start at 0.3 s.
    Run(0.25f);
    EXPECT_NEAR(Heard(), 0.5f * 0.2f, 1e-4f) << "all the way down as the fanfare starts";
    // Rounded up to frames, this ends less than 0.3 s + fanfare after the win, so the last sample
    // still falls inside the fanfare.
    Run(fanfare - 0.2f);
    EXPECT_NEAR(Heard(), 0.1f, 1e-4f) << "down while it sounds";
    // Half a second more passes the fanfare's end and the 0.1 s ramp back up.
    Run(0.5f);
    EXPECT_FLOAT_EQ(Heard(), 0.5f) << "back once it has rung out";

    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::Gameplay, GameState::LevelFailed});
    // 0.625 s in all, beyond the 0.3 s at which a win would have started its fanfare.
    Run(0.6f);
    EXPECT_FLOAT_EQ(Heard(), 0.5f) << "no fanfare, no dip";
}

TEST_F(Music, AStoredSoundOffSilencesTheMusicFromTheFirstFrame) {
    // Written after the constructor has unmuted the audio, so the silence below has to come from
    // the stored 0.
    engine::Prefs::SetInt("SoundsEnabledKey", 0);
    GameMusic& music = AddMusic();
    scene.Step(kFrame);
    EXPECT_TRUE(music.enabled()) << "its own switch is on";
    EXPECT_FALSE(engine::Audio::MusicPlaying());
    // Entries with a null sound are allowed, since they ask for silence; one real sound here would
    // mean the loop was started before the mute took hold.
    for (const auto& asked : audio.music) EXPECT_EQ(asked.sound, nullptr) << "never asked of the device";
    // No step follows, so the music has to come back from the unmute itself.
    engine::Audio::SetMuted(false);  // the sound switch turned back on
    EXPECT_TRUE(engine::Audio::MusicPlaying());
}

}  // namespace
