#pragma once
// GameSounds: what the player hears. The shot, each merge (a step higher with every merge of a
// chain), the bounce off an unequal ball, a soft puff for a shot that struck nothing, the target reached, the
// level complete, the level lost, and every press of a button that asks for a sound. The sound switch decides
// whether any of it is heard.
#include <string>

#include "flow/game_state.h"
#include "platform/audio/audio.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/routine.h"

class Ball;
class Level;
struct ButtonClickedInfo;

// One sound as authored: its WAV file below the assets root and how loud it plays.
struct SoundCue {
    std::string clip;
    float volume = 1;
    const engine::Sound* sound = nullptr;  // loaded on creation

    void Describe(engine::Fields& f) { f("clip", clip)("volume", volume); }
    void Load();
    void Play(float pitch = 1) const { engine::Audio::Play(sound, volume, pitch); }
};

class GameSounds : public engine::Component {
public:
    static constexpr const char* TypeName = "GameSounds";
    SoundCue shot;
    SoundCue merge;
    SoundCue decline;
    SoundCue miss;
    SoundCue targetReached;
    SoundCue levelComplete;
    SoundCue levelFailed;
    SoundCue click;
    float mergeSemitoneStep = 2;       // how much higher each further merge of a chain sounds
    float mergeMaxSemitones = 14;      // where a long chain stops climbing
    float levelCompleteDelay = 0.35f;  // lets the target's chime ring before the fanfare

    void Describe(engine::Fields& f) override;

    // Merges since the last player ball.
    int chain() const { return chain_; }

protected:
    void OnCreate() override;

private:
    void OnShot() { shot.Play(); }
    void OnMerge();
    void OnDecline(Ball*) { decline.Play(); }
    void OnMissed(engine::Vec3) { miss.Play(); }
    void OnTargetReached(Ball*) { targetReached.Play(); }
    void OnGameStateChanged(GameStateChange change);
    void OnButtonClicked(ButtonClickedInfo info);
    void OnChainEnded() { chain_ = 0; }
    void OnLevelLoaded(Level*) { chain_ = 0; }
    engine::Routine PlayLater(const SoundCue& cue, float delay);

    int chain_ = 0;
};
