#pragma once
// FloatVariableFromGameState: writes a shared float variable on every game-state change, with
// the value of each setting whose mask contains the new state. Every match is written in list
// order, so the last match wins; with no match the variable keeps its value.
#include <memory>
#include <vector>

#include "flow/game_state.h"
#include "flow/game_state_subscription.h"
#include "foundation/shared_variables.h"
#include "platform/component.h"

struct ValueFromState {
    GameState gameState = GameState::None;
    float value = 0;

    void Describe(engine::Fields& f) { f("gameState", gameState)("value", value); }
};

class FloatVariableFromGameState : public engine::Component {
public:
    static constexpr const char* TypeName = "FloatVariableFromGameState";
    std::shared_ptr<FloatVariable> variable;
    std::vector<ValueFromState> settings;

    void OnGameStateChanged(GameStateChange change);

    void Describe(engine::Fields& f) override;

protected:
    // Listens from creation on, without waiting for the game-state manager, until destroyed.
    void OnCreate() override;

private:
    GameStateSubscription subscription_;
};
