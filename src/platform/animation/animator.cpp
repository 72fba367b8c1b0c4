// The animator's authored fields and its place in the animation system. Its parts live beside it:
// parameters in animator_parameters.cpp, the state machine in animator_state_machine.cpp, clip
// binding and sampling in animator_sampling.cpp, the humanoid and its IK in animator_humanoid.cpp.
#include "platform/animation/animator.h"

#include "platform/animation/animation_system.h"
#include "platform/scene.h"

namespace engine {

void Animator::Describe(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    f("unscaledTime", unscaledTime);
    f("humanBones", humanBones);
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::OnEnable() {
    // Coming back on starts the controller over from its default state, parameters kept.
    if (bound_ && bound_ == controller.get()) {
        current_ = {controller->defaultStateIndex(), 0};
        next_ = {};
    }
    gameObject().scene()->Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (Scene* scene = gameObject().scene())
        if (AnimationSystem* system = scene->FindService<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
