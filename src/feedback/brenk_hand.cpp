#include "feedback/brenk_hand.h"

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "platform/fields.h"
#include "player/player_controller.h"

void BrenkHand::Describe(engine::Fields& f) {
    f("animator", animator);
    f("animatorTrigger", animatorTrigger);
    f("hideDelay", hideDelay);
}

void BrenkHand::Start() {
    id = engine::Animator::StringToHash(animatorTrigger);
    Subscribe<&BrenkHand::OnPlayerShot>(FSM::PlayerController::PlayerShotEvent);
    Subscribe<&BrenkHand::Hide>(Spawner::MergeEvent);
    Subscribe<&BrenkHand::OnTargetReached>(Spawner::TargetReachedEvent);
    Subscribe<&BrenkHand::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    if (const GameStateManagerBase* game = GameStateManagerBase::Instance()) ShowIn(game->GameState());
}

void BrenkHand::ShowIn(GameState state) {
    const auto& children = gameObject().children();
    if (!children.empty()) children.front()->SetActive(state == GameState::Gameplay);
}

void BrenkHand::OnPlayerShot() {
    // A hand authored without an animator still hides on the merge; it just does not tap.
    if (animator) animator->SetTrigger(id);
}

void BrenkHand::Hide() {
    gameObject().SetActive(false);
}
