#pragma once
// Fitting a box collider around what lies below its object: the renderers, the other box
// colliders, or the children laid along the first child's axes.
#include "platform/math.h"

namespace engine {
class BoxCollider;
}

namespace BoxColliderExtensions {

engine::Vec3 FixNegativeSize(engine::Vec3 size);
// Logs "<color=red>No MeshRenderers found in children</color>" and leaves the collider as it is
// when its object and active descendants hold no renderer.
void FitToMeshes(engine::BoxCollider& collider, float padding);
// The box colliders of the active descendants, not those on the collider's own object; logs
// "<color=red>No BoxColliders found in children</color>" when there are none.
void FitToColliders(engine::BoxCollider& collider, float padding);
// Moves the collider's object onto its first active child and fits the box along that child's
// axes, every child keeping its world pose. Without an active child it logs
// "<color=red>No active children to align to</color>" and changes nothing.
void FitToChildrenAligned(engine::BoxCollider& collider, bool useColliders, float padding);

}  // namespace BoxColliderExtensions
