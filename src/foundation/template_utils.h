#pragma once
#include "platform/scene_object.h"

namespace TemplateUtils {

// True for an object that is part of a scene and active there; false for a template's stored
// prototype, which lives outside every scene.
inline bool IsSceneObjectInScene(const engine::SceneObject& sceneObject) {
    return sceneObject.scene() != nullptr && sceneObject.activeInHierarchy();
}

}  // namespace TemplateUtils
