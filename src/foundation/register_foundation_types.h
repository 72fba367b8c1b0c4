#pragma once
// Makes the foundation's data assets and components known by their class names, so that JSON
// files can name them: {"type": "IntVariable", "value": 3}.
#include "platform/type_registry.h"

void RegisterFoundationTypes(engine::TypeRegistry& registry);
