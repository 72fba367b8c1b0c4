#pragma once
// Operations on transforms and their children.
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace TransformExtensions {

// Destroys the children from the last to the first. With `forceImmediate` they go at once and the
// result is empty; otherwise they go at the end of the frame and are returned.
std::vector<engine::Ref<engine::SceneObject>> DestroyChildren(engine::Transform& transform,
                                                              bool forceImmediate);

// The direct children in child order; those whose own active flag is off only with `includeInactive`.
std::vector<engine::Ref<engine::SceneObject>> GetImmediateChildren(const engine::Transform& transform,
                                                                   bool includeInactive);
std::vector<engine::Transform*> GetImmediateChildrenAsTransforms(const engine::Transform& transform,
                                                                 bool includeInactive);

// A rotation given in the transform's own space, in world space.
engine::Quat TransformRotation(const engine::Transform& transform, const engine::Quat& localRotation);
// A world rotation in the transform's own space.
engine::Quat InverseTransformRotation(const engine::Transform& transform, const engine::Quat& worldRotation);

// Copies, for each flag that is set and in this order, copyFrom's world position, world rotation
// and local scale.
void CopyValues(engine::Transform& transform, const engine::Transform& copyFrom, bool position, bool rotation,
                bool scale);

}  // namespace TransformExtensions
