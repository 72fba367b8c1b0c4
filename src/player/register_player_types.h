#pragma once
// The player's components and data assets, registered for authoring under their class names.
#include "platform/type_registry.h"

void RegisterPlayerTypes(engine::TypeRegistry& registry);
