#pragma once
// PlayerController: drives the player's ball through its states (hop, shot, bounce), one state
// update per frame. It takes each new ball's value from the board, brings the next ball when the
// board has settled after a merge, starts afresh on every level load and announces every shot.
//
// The controller's own transform is the one the states move; the player's Ball hangs below it
// with a local offset (the hop's squash and stretch).
#include <cstdint>
#include <memory>

#include "board/ball.h"
#include "flow/game_state.h"
#include "foundation/reinitialized_on_level_load.h"
#include "platform/event.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/time.h"
#include "player/attack_state.h"
#include "player/base_state.h"
#include "player/idle_state.h"
#include "player/recoil_state.h"
#include "player/trajectory.h"

namespace FSM {

class PlayerController : public ReinitializedOnLevelLoad {
public:
    static constexpr const char* TypeName = "PlayerController";
    // Every shot, raised on the tap before the ball leaves.
    static inline engine::Event<> PlayerShotEvent;

    Trajectory trajectory;
    std::shared_ptr<BaseState> currentState;
    std::shared_ptr<IdleState> idleState;
    std::shared_ptr<AttackState> attackState;
    std::shared_ptr<RecoilState> recoilState;

    void Describe(engine::Fields& f) override;

    // The player's ball: the first Ball on this object or, depth first, below it.
    Ball* ball() const { return ball_.get(); }

    // The switch takes effect at once; the new state's first update is in the next frame.
    void ChangeState(const std::shared_ptr<BaseState>& newState);
    // The next ball's value index. It may use up an entry of the level's fixed values, so the
    // idle state asks once per ball.
    int GetBallValue();
    void OnPlayerShot();

    // A new level: the idle state with a new ball, whatever was going on.
    void Initialize() override;

    // Whether this frame's press began while the level was in play. A press whose release is a
    // button's tap that starts play (the menu's, "+3 shots", Retry) comes in the same frame when
    // a finger is quick or a frame is long, and must not also shoot.
    bool PressBeganInPlay() const;

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerSpawnAllowed();
    void OnGameStateChanged(GameStateChange change) {
        if (change.to == GameState::Shop) shopOpenedFrom_ = change.from;
        if (change.to == GameState::Gameplay) playFromFrame_ = engine::Time::frameCount() + 1;
    }
    // The scene gave the controller a ball and its three states.
    bool IsComplete() const { return ball_ && idleState && attackState && recoilState; }

    engine::Ref<Ball> ball_;
    GameState shopOpenedFrom_ = GameState::None;
    std::uint64_t playFromFrame_ = 0;  // the first frame whose press may shoot
};

}  // namespace FSM
