/*
 * Copies a scene object by handing it to the engine's Instantiate as the template.
 */
#include "foundation/object_extensions.h"

#include "platform/template.h"

namespace ObjectExtensions {

engine::SceneObject* Duplicate(const engine::SceneObject& gameObj) {
    return engine::Instantiate(gameObj);
}

}  // namespace ObjectExtensions
