#pragma once
// Makes the board's components and data assets known by their class names, so that templates
// and scenes can name them: {"type": "Ball", "index": 3}.
#include "platform/type_registry.h"

void RegisterBoardTypes(engine::TypeRegistry& registry);
