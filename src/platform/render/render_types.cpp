/*
 * Enters the render module's one asset type and its four component types into the caller's
 * registry, one explicit call per type, keeping no state here.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Register<Material>();
    registry.Register<MeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<Camera>();
    registry.Register<WorldText>();
}

}  // namespace engine
