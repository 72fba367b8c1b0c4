#pragma once
// The animation-driven feedback components (tutorial hand, merge camera, camera target),
// registered for authoring under their class names.
#include "platform/type_registry.h"

void RegisterAnimationFeedbackTypes(engine::TypeRegistry& registry);
