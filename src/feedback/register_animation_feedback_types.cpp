/*
 * Pairs each component type with the string that authored data uses for it; the string is separate
 * from the C++ name, so renaming a class need not change it.
 */
#include "feedback/register_animation_feedback_types.h"

#include "feedback/brenk_hand.h"
#include "feedback/brenk_merge_camera.h"
#include "feedback/camera_target.h"
#include "feedback/first_level_only.h"

void RegisterAnimationFeedbackTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<BrenkHand>("BrenkHand");
    registry.RegisterComponent<BrenkMergeCamera>("BrenkMergeCamera");
    registry.RegisterComponent<CameraTarget>("CameraTarget");
    registry.RegisterComponent<FirstLevelOnly>("FirstLevelOnly");
}
