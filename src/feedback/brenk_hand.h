#pragma once
// BrenkHand: the tutorial hand of the first level. It taps along with every shot (a trigger on
// its animator) and hides itself for good at the first merge.
#include <string>

#include "platform/animation/animator.h"
#include "platform/component.h"
#include "platform/ref.h"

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
};
