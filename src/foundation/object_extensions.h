#pragma once
// Editor bookkeeping (marking an asset changed, recording an undo step) does nothing in the
// running game; the calls stay so that tools shared with the editor read the same.
#include <string_view>

#include "platform/scene_object.h"

namespace ObjectExtensions {

template <class T>
void MarkDirty(const T& /*obj*/) {}

template <class T>
void RecordForUndo(const T& /*objOrObjects*/, std::string_view /*message*/) {}

// A copy of the object's whole tree at the root of the current scene.
engine::SceneObject* Duplicate(const engine::SceneObject& gameObj);

}  // namespace ObjectExtensions
