/*
 * Turns game events into sounds: OnCreate loads the cues, then subscribes the handlers that play
 * them. Merges raise their pitch through chain_, which goes back to 0 when the player may spawn
 * again or a level loads. A win waits in a routine before its fanfare.
 */
#include "feedback/game_sounds.h"

#include <algorithm>
#include <cmath>

#include "board/ball.h"
#include "board/spawner.h"
#include "feedback/sounds_toggle.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "player/attack_state.h"
#include "player/player_controller.h"
#include "screens/button_clicked_event_raiser.h"

void SoundCue::Load() {
    // An empty clip name leaves sound null, even if an earlier load had set it.
    sound = clip.empty() ? nullptr : engine::Audio::Load(clip);
}

void GameSounds::Describe(engine::Fields& f) {
    f("shot", shot)("merge", merge)("decline", decline)("miss", miss)("targetReached", targetReached);
    f("levelComplete", levelComplete)("levelFailed", levelFailed)("click", click)("mergeSemitoneStep",
                                                                                  mergeSemitoneStep);
    f("mergeMaxSemitones", mergeMaxSemitones)("levelCompleteDelay", levelCompleteDelay);
}

void GameSounds::OnCreate() {
    // A player who turned sound off hears nothing from the first frame on.
    SoundsToggle::ApplyStoredSwitch();
    for (SoundCue* cue :
         {&shot, &merge, &decline, &miss, &targetReached, &levelComplete, &levelFailed, &click})
        cue->Load();
    Subscribe<&GameSounds::OnShot>(FSM::PlayerController::PlayerShotEvent);
    Subscribe<&GameSounds::OnMerge>(Spawner::MergeEvent);
    Subscribe<&GameSounds::OnChainEnded>(Spawner::PlayerSpawnAllowedEvent);
    Subscribe<&GameSounds::OnDecline>(Ball::DeclinedEvent);
    Subscribe<&GameSounds::OnMissed>(FSM::AttackState::MissedEvent);
    Subscribe<&GameSounds::OnTargetReached>(Spawner::TargetReachedEvent);
    Subscribe<&GameSounds::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    Subscribe<&GameSounds::OnButtonClicked>(ButtonClickedEventRaiser::ButtonClickedEvent);
    Subscribe<&GameSounds::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
}

void GameSounds::OnMerge() {
    // chain_ holds the merges before this one, so the first plays at its authored pitch. With the
    // defaults the third is 2 * 2 = 4 semitones up, a pitch of 2^(4/12), about 1.26; from the
    // eighth on it stays at 14 semitones.
    const float semitones = std::min(mergeSemitoneStep * static_cast<float>(chain_), mergeMaxSemitones);
    merge.Play(std::exp2(semitones / 12.0f));
    ++chain_;
}

void GameSounds::OnGameStateChanged(GameStateChange change) {
    if (change.Won())
        StartRoutine(PlayLater(levelComplete, levelCompleteDelay));
    else if (change.from == GameState::Gameplay && change.to == GameState::LevelFailed)
        levelFailed.Play();
}

void GameSounds::OnButtonClicked(ButtonClickedInfo info) {
    if (info.sound) click.Play();
}

// The cue is held by reference across the wait, so it must outlive the routine: pass a member, not
// a temporary.
engine::Routine GameSounds::PlayLater(const SoundCue& cue, float delay) {
    co_await engine::WaitSeconds(delay);
    cue.Play();
}
