#pragma once
// Operations on transforms and their children.
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/bounds.h"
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

// The box around every mesh renderer on the transform and its active descendants: it starts at
// the first renderer's centre with no size and grows to hold each renderer's bounds. False (and
// an all-zero box) when there is no renderer.
bool TryGetCollectiveBounds(const engine::Transform& transform, engine::Bounds& bounds);
// The same box; the transform must carry at least one renderer (an all-zero box otherwise).
engine::Bounds GetCollectiveBounds(const engine::Transform& transform);

}  // namespace TransformExtensions
