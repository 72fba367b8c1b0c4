/*
 * Builds world poses on demand from local values and edits the tree they depend on. World-space
 * setters convert their argument into the parent's space and go through the local setters, which
 * mark the subtree stale; SetParent calls Moved itself because the parent changes even when no
 * local value does. Reads climb the other way, recomputing stale ancestors first. Objects are
 * owned by the child list of their parent or the root list of their scene, so hierarchy edits move
 * owning pointers between or within those lists. Even const reads may write the cache and the
 * shared version counter, neither of which is synchronised.
 */
#include "platform/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/check.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

Vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}
Vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return t;
}

namespace {
// Every recomputation gets a number of its own, so that a pose version is never reused.
std::uint64_t lastPoseVersion = 0;
}  // namespace

// The flag is set before descending, and Moved returns at once on a child that is already stale,
// so repeated changes between two reads don't walk the subtree again.
void Transform::MarkStale() {
    stale_ = true;
    for (const auto& child : owner_.children()) child->transform().Moved();
}

void Transform::Recompute() const {
    // Applied right to left: scale, then rotation, then translation, so the object's own scale and
    // rotation never shift its position.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        // World() recomputes a stale parent first, so this recurses up to the nearest fresh
        // ancestor.
        const WorldPose& above = p->World();
        world_ = {above.matrix * local, above.rotation * localRotation_, above.scale * localScale_};
    } else {
        world_ = {local, localRotation_, localScale_};
    }
    stale_ = false;
    inverseStale_ = true;
    poseVersion_ = ++lastPoseVersion;
}

const Mat4& Transform::worldToLocalMatrix() const {
    // Must come before the test below: a recomputation here is what sets inverseStale_.
    const WorldPose& world = World();
    if (inverseStale_) {
        inverse_ = glm::inverse(world.matrix);
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::SetPosition(const Vec3& world) {
    Transform* p = parent();
    // Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as a local x of
    // 2.
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& r) {
    SetPosition(world);
    SetRotation(r);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::Translate(const Vec3& delta, Space space) {
    // Only the rotation is applied to a Self delta, so the distance is in world units whatever the
    // scale.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = AngleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes, on the left about world axes.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = AngleAxis(degrees, axis);
    // Turns the offset from the point: 180 degrees about y through (1, 0, 0) takes (3, 0, 0) to
    // (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    SetRotation(LookRotation(worldTarget - position(), worldUp));
}

std::size_t Transform::childCount() const {
    return owner_.children().size();
}

Transform& Transform::GetChild(std::size_t index) const {
    // An index past the end throws std::out_of_range.
    return owner_.children().at(index)->transform();
}

// Takes the first child in sibling order that matches each part and never backtracks to a later
// one of the same name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : t->owner_.children())
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = owner_;
    SceneObject* oldParent = self.parent_;
    // Leaving early also keeps the sibling position, which a detach and re-attach would lose.
    if ((newParent ? &newParent->owner_ : nullptr) == oldParent) return;
    ENGINE_CHECK(!newParent || !newParent->IsChildOf(*this),
                 "an object is not parented under itself");  // a loop would orphan the subtree
    Scene* scene = self.scene_;
    ENGINE_CHECK(!newParent || newParent->owner_.scene_ == scene, "a parent is in its child's scene");
    // Outside a scene there is no root list to own the object: detaching it would delete it.
    if (!newParent && !scene) return;

    // Read before detaching, while the old parent still defines the world pose.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = self.activeInHierarchy_;

    std::unique_ptr<SceneObject> owned;
    if (oldParent)
        owned = oldParent->DetachChild(self);
    else if (scene)
        owned = scene->DetachRoot(self);
    ENGINE_CHECK(owned, "a detached root is owned by its creator and cannot be re-parented");
    if (!owned) return;

    if (newParent) {
        owned->parent_ = &newParent->owner_;
        newParent->owner_.children_.push_back(std::move(owned));
    } else if (scene) {
        scene->AttachRoot(std::move(owned));
    }
    Moved();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1);
        Vec3 scale = localScale_;
        // World scale 6 under a parent scale of 2 gives 3; a zero parent axis gives 0 rather than
        // a division by zero.
        for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : 0;
        SetLocalScale(scale);
    }

    self.RecomputeActiveInHierarchy();
    // The scene hears of the move only if it flipped the active state, as when an active object
    // goes under an inactive parent.
    if (scene && wasActive != self.activeInHierarchy_) {
        if (self.activeInHierarchy_)
            scene->NotifyActivated(self);
        else
            scene->NotifyDeactivated(self);
    }
}

namespace {
// Null for a root outside any scene, which has no siblings. The casts are needed because the
// accessors return const lists and SetSiblingIndex reorders them in place.
std::vector<std::unique_ptr<SceneObject>>* SiblingsOf(SceneObject& o) {
    if (o.parent()) return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&o.parent()->children());
    if (o.scene()) return const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&o.scene()->roots());
    return nullptr;
}
}  // namespace

std::size_t Transform::GetSiblingIndex() const {
    auto* siblings = SiblingsOf(owner_);
    if (!siblings) return 0;
    auto it = std::find_if(siblings->begin(), siblings->end(), [&](auto& c) { return c.get() == &owner_; });
    return static_cast<std::size_t>(it - siblings->begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto* siblings = SiblingsOf(owner_);
    if (!siblings) return;
    std::size_t from = GetSiblingIndex();
    index = std::min(index, siblings->size() - 1);
    if (from == index) return;
    // The index counts after removal: moving A to 2 in A, B, C, D gives B, C, A, D. Poses don't
    // depend on sibling order, so nothing is marked stale.
    std::unique_ptr<SceneObject> moving = std::move((*siblings)[from]);
    siblings->erase(siblings->begin() + static_cast<std::ptrdiff_t>(from));
    siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Transform::SetAsLastSibling() {
    if (auto* siblings = SiblingsOf(owner_)) SetSiblingIndex(siblings->size() - 1);
}

}  // namespace engine
