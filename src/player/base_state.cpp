/*
 * Stores the controller link that transform() dereferences unchecked, so Init must run before a
 * state moves anything.
 */
#include "player/base_state.h"

#include <utility>

#include "player/player_controller.h"

namespace FSM {

void BaseState::Init(PlayerController& controller, std::string name) {
    playerController = &controller;
    SetName(std::move(name));
}

engine::Transform& BaseState::transform() const {
    return playerController->transform();
}

}  // namespace FSM
