#include "feedback/game_music.h"

#include <algorithm>

#include "feedback/music_toggle.h"
#include "feedback/sounds_toggle.h"
#include "flow/game_state_manager_base.h"
#include "platform/audio/audio.h"
#include "platform/time.h"

void GameMusic::Describe(engine::Fields& f) {
    f("loop", loop)("fanfare", fanfare)("fanfareDelay", fanfareDelay)("duckedVolume", duckedVolume);
    f("duckSeconds", duckSeconds);
}

void GameMusic::OnCreate() {
    SoundsToggle::ApplyStoredSwitch();  // a stored sound-off silences the music too, from the start
    loop.Load();
    fanfare.Load();
    enabled_ = MusicToggle::StoredEnabled();
    Subscribe<&GameMusic::OnSwitched>(MusicToggle::MusicEnabledStateChangedEvent);
    Subscribe<&GameMusic::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Update();  // a player with the music on hears it from the first frame
}

void GameMusic::Update() {
    const float target = ducked_ ? duckedVolume : 1.0f;
    const float step = duckSeconds > 0 ? engine::Time::unscaledDeltaTime() / duckSeconds : 1.0f;
    dip_ = dip_ < target ? std::min(target, dip_ + step) : std::max(target, dip_ - step);
    level_ = enabled_ ? loop.volume * dip_ : 0.0f;
    engine::Audio::SetMusic(enabled_ ? loop.sound : nullptr, level_);
}

void GameMusic::OnDestroy() {
    engine::Audio::SetMusic(nullptr);
}

void GameMusic::OnSwitched(bool enabled) {
    enabled_ = enabled;
    Update();
}

void GameMusic::OnGameStateChanged(GameStateChange change) {
    if (change.Won())
        StartRoutine(DuckUnderFanfare());
}

engine::Routine GameMusic::DuckUnderFanfare() {
    // The dip is all the way down as the fanfare starts and lifts as it ends.
    co_await engine::WaitSeconds(std::max(0.0f, fanfareDelay - duckSeconds));
    ducked_ = true;
    const float fanfareLength = fanfare.sound ? fanfare.sound->seconds() : 0.0f;
    co_await engine::WaitSeconds(duckSeconds + fanfareLength);
    ducked_ = false;
}
