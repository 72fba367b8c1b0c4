#pragma once
// EnabledStateFromGameState: enables a list of components and colliders in the game states of
// its mask and disables them in all others.
#include <vector>

#include "flow/game_state.h"
#include "flow/game_state_subscription.h"
#include "platform/component.h"
#include "platform/physics/collider.h"
#include "platform/ref.h"

class EnabledStateFromGameState : public engine::Component {
public:
    static constexpr const char* TypeName = "EnabledStateFromGameState";
    GameState activeState = GameState::None;
    std::vector<engine::Ref<engine::Component>> behaviours;
    std::vector<engine::Ref<engine::Collider>> colliders;

    // Entries whose components no longer exist are passed over.
    void OnGameStateChanged(GameStateChange change);

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    GameStateSubscription subscription_;
};
