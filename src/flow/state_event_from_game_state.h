#pragma once
// StateEventFromGameState: invokes a designer-wired event on every change into a game state of
// its mask. Leaving those states does nothing.
#include "flow/game_state.h"
#include "flow/game_state_subscription.h"
#include "platform/bound_event.h"
#include "platform/component.h"

class StateEventFromGameState : public engine::Component {
public:
    static constexpr const char* TypeName = "StateEventFromGameState";
    GameState activeState = GameState::None;
    engine::BoundEvent<> StateChangedCallback;

    void OnGameStateChanged(GameStateChange change);

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    GameStateSubscription subscription_;
};
