// The engine's own component and asset types, registered for authoring under their class names.
#include "platform/animation/animation_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterAnimationTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
}

}  // namespace engine
