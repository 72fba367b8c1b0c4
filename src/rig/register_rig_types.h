#pragma once
// The rig and scene tools, registered for authoring under their class names.
#include "platform/type_registry.h"

void RegisterRigTypes(engine::TypeRegistry& registry);
