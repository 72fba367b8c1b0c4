#pragma once
// GameMusic: the loop under the game. It plays while the music switch is on, dips under the
// level-complete fanfare and comes back after it; the audio service pauses it while the window is
// in the background and silences it with the sound switch.
#include "feedback/game_sounds.h"
#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/routine.h"

class GameMusic : public engine::Component {
public:
    static constexpr const char* TypeName = "GameMusic";
    SoundCue loop;               // its volume is the music's level
    SoundCue fanfare;            // only read for its length: the music dips for as long
    float fanfareDelay = 0.35f;  // when the fanfare starts after the level is complete
    float duckedVolume = 0.15f;  // of the loop's volume, under the fanfare
    float duckSeconds = 0.2f;    // how long the dip takes, down and back up

    void Describe(engine::Fields& f) override;

    bool enabled() const { return enabled_; }
    // The level asked for now, 0 to 1, the dip included.
    float level() const { return level_; }

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSwitched(bool enabled);
    void OnGameStateChanged(GameStateChange change);
    engine::Routine DuckUnderFanfare();

    bool enabled_ = true;
    bool ducked_ = false;
    float dip_ = 1;  // 1 at full level, down to duckedVolume under the fanfare
    float level_ = 0;
};
