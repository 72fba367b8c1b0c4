#pragma once
// Finish: marks a level's finish line. Editor bindings (a trigger, say) call
// OnCollisionWithPlayer when the player gets there.
#include "platform/component.h"
#include "platform/event.h"

class Finish : public engine::Component {
public:
    static constexpr const char* TypeName = "Finish";
    static inline engine::Event<> PlayerReachedFinishEvent;

    void OnCollisionWithPlayer();
};
