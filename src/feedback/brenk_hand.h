#pragma once
// BrenkHand: the tutorial hand of the first level. It taps along with every shot (a trigger on
// its animator) and hides itself for good at the first merge or at the level's win, whichever
// comes first (the first level is won by the shot itself). It is seen only in play: on the menu
// and the end screens its first child, the hand's picture, is switched off, so it never stands
// over "Tap to play" or "Next level".
#include <string>

#include "flow/game_state.h"
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/ref.h"

class Ball;

class BrenkHand : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string animatorTrigger;
    float hideDelay = 0;  // authored, not used: the hand goes the moment the board merges
    int id = 0;           // the trigger's parameter id

    void Hide();

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;

private:
    void OnPlayerShot();
    void OnTargetReached(Ball*) { Hide(); }
    void OnGameStateChanged(GameStateChange change) { ShowIn(change.to); }
    void ShowIn(GameState state);
};
