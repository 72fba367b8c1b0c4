#pragma once
// ActiveStateFromGameState: switches its own scene object on in the game states of its mask
// and off in all others. It keeps listening while its object is off, which is how it switches
// the object back on.
#include "flow/game_state.h"
#include "flow/game_state_subscription.h"
#include "platform/component.h"
#include "platform/event.h"

class ActiveStateFromGameState : public engine::Component {
public:
    static constexpr const char* TypeName = "ActiveStateFromGameState";
    GameState activeState = GameState::None;
    // The object's own active flag after every change.
    engine::Event<bool> ActiveStateChangedEvent;

    void OnGameStateChanged(GameStateChange change);

    void Describe(engine::Fields& f) override;

protected:
    // The first enabling subscribes; switching the object back on must not subscribe again.
    void OnEnable() override;

private:
    bool subscribing_ = false;
    GameStateSubscription subscription_;
};
