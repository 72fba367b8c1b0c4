#pragma once
// FinishParticlesManager: the celebration of a won level. On the way from gameplay into level
// complete it switches the celebration effects on and makes the winning ball's highlight pulse,
// while the rest of the board steps back: every other ball shrinks away, so the winning ball
// stands alone in the middle of the level-complete screen with nothing on its words. Back in the
// main menu it switches the effects off again (the next level brings a board of its own).
#include <vector>

#include "board/ball.h"
#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

class FinishParticlesManager : public engine::Component {
public:
    static constexpr const char* TypeName = "FinishParticlesManager";
    std::vector<engine::Ref<engine::SceneObject>> particles;
    float ballHighlightPulseSpeed = 2;  // radians per second
    engine::Ref<Ball> ball;             // the ball that reached the target
    float time = 0;
    bool doHighlight = false;
    float boardStepBackDuration = 0.35f;  // seconds for the other balls to shrink away

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;

private:
    void OnTargetReached(Ball* winner) { ball = winner; }
    void OnGameStateChanged(GameStateChange change);
    void SetParticlesActive(bool active);
    engine::Routine BoardStepsBack();

    std::vector<engine::Ref<Ball>> stepping_;  // the balls leaving, reused from win to win
};
