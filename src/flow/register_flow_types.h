#pragma once
// Makes the game-flow components and assets known by their class names, so that the main scene
// and the level data can name them.
#include "platform/type_registry.h"

void RegisterFlowTypes(engine::TypeRegistry& registry);
