#include "player/player_controller.h"

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "platform/log.h"

namespace FSM {

void PlayerController::Describe(engine::Fields& f) {
    f("trajectory", trajectory)("idleState", idleState)("attackState", attackState)("recoilState",
                                                                                    recoilState);
}

void PlayerController::OnCreate() {
    ReinitializedOnLevelLoad::OnCreate();
    ball_ = GetComponentInChildren<Ball>();
    trajectory.Initialize(*gameObject().scene());
    Subscribe<&PlayerController::OnPlayerSpawnAllowed>(Spawner::PlayerSpawnAllowedEvent);
    Subscribe<&PlayerController::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    if (!IsComplete()) {
        engine::Log::Error(
            gameObject().Path() +
                ": PlayerController needs a Ball on its object or below it, and its idleState, "
                "attackState and recoilState",
            this);
        return;
    }
    idleState->Init(*this, "idleState");
    attackState->Init(*this, "attackState");
    recoilState->Init(*this, "recoilState");
}

void PlayerController::OnDestroy() {
    ReinitializedOnLevelLoad::OnDestroy();
    // The recoil state needs no reset: its Enter overwrites both values it remembers.
    if (idleState) idleState->Reset();
    if (attackState) attackState->Reset();
}

void PlayerController::Update() {
    if (currentState) currentState->Update();
}

void PlayerController::ChangeState(const std::shared_ptr<BaseState>& newState) {
    // States call this from inside their own Update. The controller's separate pointers to its
    // three states keep the caller alive when currentState is replaced, but by the time the call
    // returns the new state has already been entered.
    if (currentState) currentState->Exit();
    currentState = newState;
    if (currentState) currentState->Enter();
}

int PlayerController::GetBallValue() {
    Spawner* board = Spawner::Instance();
    return board ? board->GetPlayerBallValue() : 0;
}

bool PlayerController::PressBeganInPlay() const {
    return engine::Time::frameCount() >= playFromFrame_;
}

void PlayerController::OnPlayerShot() {
    PlayerShotEvent.Raise();
}

// The interrupted state is not exited: a flight or a bounce simply stops where it was.
void PlayerController::Initialize() {
    if (!IsComplete()) return;
    currentState = idleState;
    idleState->Enter();
    gameObject().SetActive(true);
}

// The board has settled after a merge. The merging shot's state is not exited: it ended when the
// ball was hidden.
void PlayerController::OnPlayerSpawnAllowed() {
    GameStateManagerBase* states = GameStateManagerBase::Instance();
    // A won level takes no next ball, nor does it while the shop is open over its screen.
    if (states && (states->GameState() == GameState::LevelComplete ||
                   (states->GameState() == GameState::Shop && shopOpenedFrom_ == GameState::LevelComplete)))
        return;
    if (!IsComplete()) return;
    gameObject().SetActive(true);
    currentState = idleState;
    idleState->Enter();
}

}  // namespace FSM
