#pragma once
// What a collider, a body and a joint share: each joins its scene's physics world while enabled
// and leaves it when disabled, and the world keeps its own record of it in `entry_`.
#include "platform/component.h"

namespace engine {

class PhysicsWorld;

template <class Self, class Entry>
class PhysicsMember : public Component {
protected:
    // In physics_member.cpp, made there for the three kinds of member.
    void OnEnable() override;
    void OnDisable() override;

    PhysicsWorld* world_ = nullptr;
    Entry* entry_ = nullptr;

private:
    friend class PhysicsWorld;
};

}  // namespace engine
