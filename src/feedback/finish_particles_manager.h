#pragma once
// FinishParticlesManager: the celebration of a won level. On the way from gameplay into level
// complete it switches the celebration effects on and makes the winning ball's highlight pulse;
// back in the main menu it switches them off again.
#include <vector>

#include "board/ball.h"
#include "flow/game_state.h"
#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

class FinishParticlesManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> particles;
    float ballHighlightPulseSpeed = 2;  // radians per second
    engine::Ref<Ball> ball;             // the ball that reached the target
    float time = 0;
    bool doHighlight = false;

    void Describe(engine::Fields& f) override;

protected:
    void Start() override;
    void Update() override;

private:
    void OnTargetReached(Ball* winner) { ball = winner; }
    void OnGameStateChanged(GameStateChange change);
    void SetParticlesActive(bool active);
};
