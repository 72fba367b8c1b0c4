/*
 * Counts a level's shots down by events and turns a spent count into a failed level. A level load
 * sets the count, a shot lowers it, and LateUpdate weighs it against the game and player states;
 * GrantShots reverses that failure.
 */
#include "player/shot_limit.h"

#include "board/level.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "platform/log.h"
#include "player/player_controller.h"

void ShotLimit::Describe(engine::Fields& f) {
    f("shotsLeft", shotsLeft)("player", player)("counter", counter);
}

void ShotLimit::OnCreate() {
    if (!shotsLeft || !player)
        engine::Log::Error(gameObject().Path() + ": ShotLimit needs its shotsLeft variable and the player",
                           this);
    Subscribe<&ShotLimit::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
    Subscribe<&ShotLimit::OnPlayerShot>(FSM::PlayerController::PlayerShotEvent);
}

void ShotLimit::OnLevelLoaded(Level* level) {
    limit_ = level ? level->shotLimit : 0;
    if (shotsLeft) shotsLeft->SetValue(limit_);
    if (counter) counter->SetActive(limit_ > 0);
}

void ShotLimit::OnPlayerShot() {
    if (limit_ > 0 && shotsLeft && shotsLeft->Value() > 0) shotsLeft->SetValue(shotsLeft->Value() - 1);
}

// Late in the frame, so the ball that came back is never drawn: a chain settles in the routines
// and a missed shot returns in the player's update, both before this.
void ShotLimit::LateUpdate() {
    if (limit_ <= 0 || !shotsLeft || shotsLeft->Value() > 0 || !player) return;
    GameStateManagerBase* states = GameStateManagerBase::Instance();
    if (!states || states->GameState() != GameState::Gameplay) return;
    // An inactive player or a state other than idle means the last shot is still playing out, and
    // its merges may yet reach the target.
    if (!player->gameObject().activeSelf() || player->currentState != player->idleState) return;
    player->trajectory.Hide();
    player->gameObject().SetActive(false);
    states->SetGameState(GameState::LevelFailed);
}

bool ShotLimit::GrantShots(int extra) {
    GameStateManagerBase* states = GameStateManagerBase::Instance();
    if (extra <= 0 || limit_ <= 0 || !shotsLeft || shotsLeft->Value() > 0 || !player || !states ||
        states->GameState() != GameState::LevelFailed || !player->idleState)
        return false;
    // Filled before play resumes, since LateUpdate would fail the level again on a count of 0.
    shotsLeft->SetValue(extra);
    player->gameObject().SetActive(true);
    // Assigned directly because the idle state is still current: ChangeState would first call its
    // Exit. Enter brings a new ball and shows the trajectory again.
    player->currentState = player->idleState;
    player->idleState->Enter();
    states->SetGameState(GameState::Gameplay);
    return true;
}
