#pragma once
// TargetProgress: how far the player has come toward the level's target, 0 at the level's start
// and 1 once a ball of the target value stands: (best value index now − best at the start) ÷
// (target index − best at the start), for a bar the player can read at a glance.
#include <memory>

#include "foundation/shared_variables.h"
#include "platform/component.h"

class Ball;
class Level;

class TargetProgress : public engine::Component {
public:
    static constexpr const char* TypeName = "TargetProgress";
    std::shared_ptr<FloatVariable> progress;

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    void OnLevelLoaded(Level* level);
    void OnBallMerged(Ball* ball);
    void Show();

    int target_ = 0;
    int startBest_ = 0;
    int best_ = 0;
};
