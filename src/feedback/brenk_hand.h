#pragma once
// BrenkHand: the tutorial hand of the first level. It teaches the timing: while the player's ball
// hops, it marks the board ball a shot should strike (that ball's highlight glows) and presses (a
// trigger on its animator) each time the hop brings the player's ball level with it, the moment a
// tap would hit; it also taps along with every shot. It hides itself for good at the first merge or at the
// level's win, whichever comes first (the first level is won by the shot itself). It is seen only in play: on
// the menu and the end screens its first child, the hand's picture, is switched off, so it never stands over
// "Tap to play" or "Next level".
#include <string>

#include "flow/game_state.h"
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/ref.h"

class Ball;
namespace FSM {
class PlayerController;
}

class BrenkHand : public engine::Component {
public:
    static constexpr const char* TypeName = "BrenkHand";
    engine::Ref<engine::Animator> animator;
    std::string animatorTrigger;
    float hideDelay = 0;  // authored, not used: the hand goes the moment the board merges
    int id = 0;           // the trigger's parameter id
    // How near, in world units, the player's ball must be to the marked ball's height for a
    // shot to strike it: the hand presses as the hop comes within it.
    float pressWindow = 0.2f;
    float markPulseSpeed = 6;  // radians per second of the marked ball's glow

    void Hide();

    void Describe(engine::Fields& f) override;

    // Presses so far: each a moment at which a tap would have hit.
    int presses() const { return presses_; }
    // The board ball the hand points the player at, if any.
    Ball* marked() const { return marked_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void OnPlayerShot();
    void OnTargetReached(Ball*) { Hide(); }
    void OnGameStateChanged(GameStateChange change) { ShowIn(change.to); }
    void ShowIn(GameState state);
    // The front ball of the lowest row whose front ball has `value`: the one a shot at its
    // height strikes and merges with.
    static Ball* BallToStrike(int value);
    void Mark(Ball* ball);

    engine::Ref<FSM::PlayerController> player_;
    engine::Ref<Ball> marked_;
    bool inWindow_ = false;
    bool shown_ = false;
    float time_ = 0;
    int presses_ = 0;
};
