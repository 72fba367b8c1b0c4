#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// parent-child hierarchy with its sibling order. The world pose is cached: a change to a local
// value marks the transform and everything below it stale, and the next read recomputes it from
// the parent's (itself cached). A stale transform's children are always stale too, which lets a
// change stop at the first one that already is. No query allocates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const Quat& r) {
        Quat normalized = glm::normalize(r);
        if (normalized == localRotation_) return;
        localRotation_ = normalized;
        Moved();
    }
    void SetLocalScale(const Vec3& s) {
        if (s == localScale_) return;
        localScale_ = s;
        Moved();
    }
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    Vec3 position() const { return Vec3(World().matrix[3]); }
    Quat rotation() const { return World().rotation; }
    Vec3 lossyScale() const { return World().scale; }  // product of the local scales up the chain
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
    Vec3 eulerAngles() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    const Mat4& localToWorldMatrix() const { return World().matrix; }
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    // Rotates by `degrees` about `axis`, given in the object's own axes or in world axes.
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    // Rotates about a world axis through a world point, moving the object around it.
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const;
    Transform* root();
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    Transform* Find(std::string_view path) const;     // "Visual/Label" below this transform
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // Moves the object under `newParent` (nullptr: the scene root). With `worldPositionStays` the
    // world placement is kept and the local values recomputed; otherwise the local values are kept.
    // An object outside a scene cannot become a root (nothing would own it) and stays where it is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Changes whenever the world pose is recomputed after a change here or above: a reader that
    // kept the number from its last look knows that nothing moved while it stays the same.
    std::uint64_t poseVersion() const {
        World();
        return poseVersion_;
    }
    // The hierarchy above changed (a new parent): the world pose here and below is stale.
    void Moved() {
        if (!stale_) MarkStale();
    }

private:
    struct WorldPose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& World() const {
        if (stale_) Recompute();
        return world_;
    }
    void Recompute() const;
    void MarkStale();

    SceneObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{kIdentity};
    Vec3 localScale_{1, 1, 1};
    mutable WorldPose world_{Mat4(1.0f), kIdentity, Vec3(1, 1, 1)};
    mutable Mat4 inverse_{1.0f};
    mutable std::uint64_t poseVersion_ = 0;
    mutable bool stale_ = true;
    mutable bool inverseStale_ = true;
};

}  // namespace engine
