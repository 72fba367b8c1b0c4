#pragma once
// BaseState: one of the player's states. States are shared data assets rather than components, so
// whatever they remember between frames (the hop clock, the last flight position, the bounce)
// lives on the asset, and one controller drives one set of them.
#include <string>

#include "platform/asset.h"
#include "platform/ref.h"
#include "platform/transform.h"

namespace FSM {

class PlayerController;

class BaseState : public engine::DataAsset {
public:
    engine::Ref<PlayerController> playerController;

    // Binds the state to its controller and names the asset after the controller's slot.
    virtual void Init(PlayerController& controller, std::string name);
    // The state becomes current.
    virtual void Enter() {}
    // Once per frame while current.
    virtual void Update() {}
    // The state is replaced through ChangeState.
    virtual void Exit() {}
    // Clears what the state remembers; the controller calls it when it is destroyed.
    virtual void Reset() {}

protected:
    // The controller's own transform, the one the states move (the ball hangs below it).
    engine::Transform& transform() const;
};

}  // namespace FSM
