/*
 * Keeps the enabled animators in one ordered list and steps each by scaled or unscaled frame time.
 * Pose callbacks may add or remove animators in the middle of a pass, so the list only grows or
 * gets nulls until the pass ends.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/time.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    // Erasing here would shift later animators down a slot and make the running loop skip one.
    if (evaluating_)
        *it = nullptr;
    else
        animators_.erase(it);
}

std::size_t AnimationSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnAnimationStage() {
    evaluating_ = true;
    // Animators enabled during the pass (by a pose callback) wait for the next frame.
    const std::size_t n = animators_.size();
    // Goes by index because an Add during the pass may reallocate the vector.
    for (std::size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i])
            a->Evaluate(a->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    evaluating_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
