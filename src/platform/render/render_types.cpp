/*
 * Ties each render type's name to its C++ class in the registry it is given. Material derives from
 * DataAsset, so it goes through RegisterAsset; the others register as components.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.RegisterAsset<Material>("Material");
    registry.RegisterComponent<MeshRenderer>("MeshRenderer");
    registry.RegisterComponent<ParticleSystem>("ParticleSystem");
    registry.RegisterComponent<Camera>("Camera");
    registry.RegisterComponent<WorldText>("WorldText");
}

}  // namespace engine
