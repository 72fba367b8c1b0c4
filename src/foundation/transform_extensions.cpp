/*
 * Helpers that destroy or list a transform's children, convert rotations between spaces, copy
 * placement and measure the combined bounds of renderers. They are free functions that keep no
 * state between calls; the results depend on the scene as it stands at the call.
 */
#include "foundation/transform_extensions.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"

namespace TransformExtensions {

std::vector<engine::Ref<engine::SceneObject>> DestroyChildren(engine::Transform& transform,
                                                              bool forceImmediate) {
    std::vector<engine::Ref<engine::SceneObject>> scheduled;
    // Counting down keeps the remaining indices valid when an immediate destruction removes the
    // last child. The test comes before the decrement, so the unsigned index stops at 0 without
    // wrapping inside the loop.
    for (std::size_t i = transform.childCount(); i-- > 0;) {
        // A destruction hook may take other children with it.
        if (i >= transform.childCount()) continue;
        engine::SceneObject& child = transform.GetChild(i).gameObject();
        if (forceImmediate) {
            engine::DestroyImmediate(&child);
        } else {
            // Children destroyed this way stay until the end of the frame, so the references let
            // the caller tell which ones are on their way out.
            scheduled.emplace_back(child);
            engine::Destroy(&child);
        }
    }
    return scheduled;
}

std::vector<engine::Ref<engine::SceneObject>> GetImmediateChildren(const engine::Transform& transform,
                                                                   bool includeInactive) {
    std::vector<engine::Ref<engine::SceneObject>> children;
    // Tests the child's own flag, so an active child under an inactive parent is still listed.
    for (const auto& child : transform.gameObject().children())
        if (includeInactive || child->activeSelf()) children.emplace_back(*child);
    return children;
}

std::vector<engine::Transform*> GetImmediateChildrenAsTransforms(const engine::Transform& transform,
                                                                 bool includeInactive) {
    std::vector<engine::Transform*> children;
    for (const auto& child : transform.gameObject().children())
        if (includeInactive || child->activeSelf()) children.push_back(&child->transform());
    return children;
}

engine::Quat TransformRotation(const engine::Transform& transform, const engine::Quat& localRotation) {
    // The right-hand rotation applies first: a transform turned 90 degrees about Y and a local
    // turn of 30 about Y give 120.
    return transform.rotation() * localRotation;
}

engine::Quat InverseTransformRotation(const engine::Transform& transform, const engine::Quat& worldRotation) {
    // Undoes TransformRotation: 120 degrees in the world under a transform turned 90 gives 30
    // again.
    return glm::inverse(transform.rotation()) * worldRotation;
}

void CopyValues(engine::Transform& transform, const engine::Transform& copyFrom, bool position, bool rotation,
                bool scale) {
    if (position) transform.SetPosition(copyFrom.position());
    if (rotation) transform.SetRotation(copyFrom.rotation());
    // Scale is copied in local terms, so under parents of different scale the two objects end up
    // with different world sizes.
    if (scale) transform.SetLocalScale(copyFrom.localScale());
}

bool TryGetCollectiveBounds(const engine::Transform& transform, engine::Bounds& bounds) {
    std::vector<engine::MeshRenderer*> renderers;
    transform.gameObject().GetComponentsInChildren(renderers);
    // Cleared before the early return, so a caller's old box never survives a failed call.
    bounds = {};
    if (renderers.empty()) return false;
    // Starting at a renderer's centre keeps the world origin out of the box: spans of 10 to 12 and
    // 14 to 16 give 10 to 16, not 0 to 16.
    bounds.center = renderers.front()->bounds().center;
    for (const engine::MeshRenderer* renderer : renderers) bounds.Encapsulate(renderer->bounds());
    return true;
}

engine::Bounds GetCollectiveBounds(const engine::Transform& transform) {
    engine::Bounds bounds;
    TryGetCollectiveBounds(transform, bounds);
    return bounds;
}

}  // namespace TransformExtensions
