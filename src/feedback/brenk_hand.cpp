/*
 * Points the player at a ball and presses in time with the hop. Each frame in play, Update looks
 * up the target afresh, Mark moves the glow to it, and the hop entering the press window fires the
 * trigger. Events drive the rest: game state shows or hides the picture, and a merge or the win
 * ends it all through Hide.
 */
#include "feedback/brenk_hand.h"

#include <cmath>

#include "board/ball.h"
#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/player_controller.h"

void BrenkHand::Describe(engine::Fields& f) {
    f("animator", animator);
    f("animatorTrigger", animatorTrigger);
    f("hideDelay", hideDelay);
    f("pressWindow", pressWindow)("markPulseSpeed", markPulseSpeed);
}

void BrenkHand::Start() {
    id = engine::Animator::StringToHash(animatorTrigger);
    Subscribe<&BrenkHand::OnPlayerShot>(FSM::PlayerController::PlayerShotEvent);
    Subscribe<&BrenkHand::Hide>(Spawner::MergeEvent);
    Subscribe<&BrenkHand::OnTargetReached>(Spawner::TargetReachedEvent);
    Subscribe<&BrenkHand::OnGameStateChanged>(GameStateManagerBase::GameStateChangedEvent);
    // The event reports only changes, so the state already in force is read once here.
    if (const GameStateManagerBase* game = GameStateManagerBase::Instance()) ShowIn(game->GameState());
}

void BrenkHand::OnPlayerShot() {
    // A hand authored without an animator still hides on the merge; it just does not tap.
    if (animator) animator->SetTrigger(id);
}

void BrenkHand::ShowIn(GameState state) {
    shown_ = state == GameState::Gameplay;
    const auto& children = gameObject().children();
    if (!children.empty()) children.front()->SetActive(shown_);
    if (!shown_) Mark(nullptr);
}

// Front means the smallest x in the row. For value 2, with row 0 holding 4 at x 0 and 2 at x 1,
// and row 1 holding 2 at x 0, the ball in row 1 is chosen.
Ball* BrenkHand::BallToStrike(int value) {
    const Spawner* board = Spawner::Instance();
    if (!board) return nullptr;
    Ball* best = nullptr;
    for (const engine::Ref<Ball>& ball : board->balls) {
        if (!ball || !ball->gameObject().activeInHierarchy() || ball->index != value) continue;
        const engine::Vec2i cell = ball->Position();
        bool front = true;
        for (const engine::Ref<Ball>& other : board->balls)
            if (other && other.get() != ball.get() && other->gameObject().activeInHierarchy() &&
                other->Position().y == cell.y && other->Position().x < cell.x)
                front = false;
        if (front && (!best || cell.y < best->Position().y)) best = ball.get();
    }
    return best;
}

// Called every frame: the early return for the same ball keeps time_ running, or the pulse would
// never leave its start.
void BrenkHand::Mark(Ball* ball) {
    if (marked_.get() == ball) return;
    if (marked_ && marked_->highlight) marked_->highlight->SetInterpolator(0);
    marked_ = ball;
    time_ = 0;
}

void BrenkHand::Update() {
    if (!shown_) return;
    if (!player_)
        if (engine::Scene* scene = engine::Scene::Current())
            player_ = scene->FindFirst<FSM::PlayerController>();
    FSM::PlayerController* player = player_.get();
    const bool aiming = player && player->ball() && player->gameObject().activeInHierarchy() &&
                        player->currentState == player->idleState;
    Ball* target = aiming ? BallToStrike(player->ball()->index) : nullptr;
    Mark(target);
    if (!target) {
        // With no target the window counts as left, so the next target can earn a press at once.
        inWindow_ = false;
        return;
    }
    // The glow swings between 0.05 and 0.35, so a marked ball never goes quite dark.
    if (target->highlight)
        target->highlight->SetInterpolator(0.2f + 0.15f * std::sin(time_ * markPulseSpeed));
    time_ += engine::Time::deltaTime();
    // The shot flies at the height the hop has reached when the finger goes down.
    const float apart = std::abs(player->transform().position().y - target->transform().position().y);
    const bool inWindow = apart < pressWindow;
    // Presses only on entry: with a window of 0.2, distances 0.3, 0.1, 0.05, 0.3, 0.1 give two
    // presses.
    if (inWindow && !inWindow_) {
        ++presses_;
        if (animator) animator->SetTrigger(id);
    }
    inWindow_ = inWindow;
}

// The glow belongs to the ball, so it is cleared before this object goes off.
void BrenkHand::Hide() {
    Mark(nullptr);
    gameObject().SetActive(false);
}
