#pragma once
namespace engine {

class TypeRegistry;

// Registers Animator, AnimatorController and AnimationClip under their class names.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace engine
