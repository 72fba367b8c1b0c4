#pragma once
// AnimationSystem: the scene service that evaluates every enabled Animator once a frame, after
// all Updates and before routines and LateUpdate, in the order the animators were enabled.
#include <vector>

#include "platform/scene.h"

namespace engine {

class Animator;

class AnimationSystem final : public SceneService {
public:
    explicit AnimationSystem(Scene&) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t count() const;

    void OnAnimationStage() override;

private:
    std::vector<Animator*> animators_;  // nulls left by removal during a pass, compacted after it
    bool evaluating_ = false;
};

}  // namespace engine
