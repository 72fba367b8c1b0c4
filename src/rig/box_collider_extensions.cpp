/*
 * Gathers world-space boxes from a collider's children and sizes the collider to enclose them.
 * FitToMeshes and FitToColliders differ only in where the boxes come from; both hand them to Fit,
 * which merges them and converts the result to the collider's local space. FitToChildrenAligned
 * wraps either one, posing the parent so that the fit is made along the first child's axes.
 * Changes are recorded for undo before they are made.
 */
#include "rig/box_collider_extensions.h"

#include <cmath>
#include <vector>

#include "foundation/object_extensions.h"
#include "foundation/transform_extensions.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/bounds.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_object.h"

namespace BoxColliderExtensions {
namespace {

// Takes all eight corners through the transform, because a rotated box can touch its world bounds
// with any of them. The bits of i choose the signs: i = 5 (binary 101) gives +x, -y, +z.
engine::Bounds WorldBounds(const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    const engine::Vec3 half = box.size * 0.5f;
    engine::Bounds b;
    b.center = t.TransformPoint(box.center);
    for (int i = 0; i < 8; ++i) {
        const engine::Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                  i & 4 ? half.z : -half.z);
        b.Encapsulate(t.TransformPoint(box.center + corner));
    }
    return b;
}

// The fitting shared by meshes and colliders, once the world boxes are known.
void Fit(engine::BoxCollider& collider, const std::vector<engine::Bounds>& boxes, float padding) {
    // The list must not be empty, since the merge starts from the first box's centre; both callers
    // return early when they have gathered nothing.
    engine::Bounds total;
    total.center = boxes.front().center;
    for (const engine::Bounds& b : boxes) total.Encapsulate(b);
    ObjectExtensions::RecordForUndo(collider, "Changed collider");
    const engine::Transform& t = collider.transform();
    // A size is a vector: it takes the inverse rotation and the inverse scale, not the position.
    const engine::Vec3 local = t.InverseTransformDirection(total.size) / t.lossyScale();
    // The inverse rotation can turn components negative. With no padding and a collider turned 180
    // degrees about Y, a size of (2, 1, 3) comes out as (-2, 1, -3) and is made positive again.
    collider.size = FixNegativeSize(local + engine::Vec3(padding));
    collider.center = t.InverseTransformPoint(total.center);
    ObjectExtensions::MarkDirty(collider);
}

}  // namespace

engine::Vec3 FixNegativeSize(engine::Vec3 size) {
    return {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

void FitToMeshes(engine::BoxCollider& collider, float padding) {
    std::vector<engine::MeshRenderer*> renderers;
    collider.gameObject().GetComponentsInChildren(renderers);
    if (renderers.empty()) {
        engine::Log::Info("<color=red>No MeshRenderers found in children</color>", &collider);
        return;
    }
    std::vector<engine::Bounds> boxes;
    for (const engine::MeshRenderer* r : renderers) boxes.push_back(r->bounds());
    Fit(collider, boxes, padding);
}

void FitToColliders(engine::BoxCollider& collider, float padding) {
    std::vector<engine::BoxCollider*> colliders;
    collider.gameObject().GetComponentsInChildren(colliders);
    std::vector<engine::Bounds> boxes;
    // The object's own colliders are left out: the box being fitted would otherwise count its old
    // extent and could never shrink.
    for (const engine::BoxCollider* c : colliders)
        if (&c->gameObject() != &collider.gameObject()) boxes.push_back(WorldBounds(*c));
    if (boxes.empty()) {
        engine::Log::Info("<color=red>No BoxColliders found in children</color>", &collider);
        return;
    }
    Fit(collider, boxes, padding);
}

void FitToChildrenAligned(engine::BoxCollider& collider, bool useColliders, float padding) {
    engine::Transform& self = collider.transform();
    std::vector<engine::Transform*> children =
        TransformExtensions::GetImmediateChildrenAsTransforms(self, false);
    if (children.empty()) {
        engine::Log::Info("<color=red>No active children to align to</color>", &collider);
        return;
    }
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
    };
    std::vector<Pose> poses;
    // World poses are saved before the parent moves, because moving it carries the children along.
    for (const engine::Transform* c : children) poses.push_back({c->position(), c->rotation()});
    auto restoreChildren = [&] {
        ObjectExtensions::RecordForUndo(children, "Restore children world values");
        for (std::size_t i = 0; i < children.size(); ++i)
            children[i]->SetPositionAndRotation(poses[i].position, poses[i].rotation);
    };

    ObjectExtensions::RecordForUndo(self, "Aligned parent transform to first child");
    self.SetPositionAndRotation(poses.front().position, poses.front().rotation);
    restoreChildren();
    ObjectExtensions::RecordForUndo(self, "Aligned parent transform to world axes");
    // The first child now has the parent's rotation, so unrotating the parent brings that child to
    // the world axes as well. The world boxes measured next are therefore aligned with the first
    // child.
    self.SetRotation(engine::kIdentity);
    if (useColliders)
        FitToColliders(collider, padding);
    else
        FitToMeshes(collider, padding);
    ObjectExtensions::RecordForUndo(self, "Aligned parent transform to first child");
    // Turning the parent back also returns the children to their saved world poses, since their
    // local poses have not changed meanwhile. The fitted centre and size are local and turn with
    // it.
    self.SetPositionAndRotation(poses.front().position, poses.front().rotation);
    ObjectExtensions::MarkDirty(collider);
}

}  // namespace BoxColliderExtensions
