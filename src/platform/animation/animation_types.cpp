/*
 * Enters the clip, the controller and the animator component in the registry it is handed, keeping
 * no state of its own.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Register<AnimationClip>();
    registry.Register<AnimatorController>();
    registry.Register<Animator>();
}

}  // namespace engine
