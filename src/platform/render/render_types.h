#pragma once
#include "platform/type_registry.h"

namespace engine {

// Registers "Material" (asset), "MeshRenderer", "ParticleSystem" and "Camera".
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
