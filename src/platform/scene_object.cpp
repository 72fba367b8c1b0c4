/*
 * Builds and edits the object tree: a parent owns children and components through unique_ptr,
 * while scene_ and activeInHierarchy_ are cached in the objects and pushed down recursively. Edits
 * settle links and flags first, then hand over to the Scene, which registers components and runs
 * their hooks.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, then components, so that nothing below outlives what it hangs from.
    children_.clear();
    components_.clear();
}

std::unique_ptr<SceneObject> SceneObject::Create(std::string name) {
    return std::make_unique<SceneObject>(std::move(name));
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the flag is false before and after the switch, so no hooks run.
    bool before = activeInHierarchy_;
    activeSelf_ = active;
    RecomputeActiveInHierarchy();
    if (!scene_ || before == activeInHierarchy_) return;
    if (activeInHierarchy_)
        scene_->NotifyActivated(*this);
    else
        scene_->NotifyDeactivated(*this);
}

void SceneObject::RecomputeActiveInHierarchy() {
    // Reads the parent's cached flag, so a parent must be updated before its children.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& child : children_) child->RecomputeActiveInHierarchy();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    child->parent_ = this;
    children_.push_back(std::move(child));
    ref.transform().Moved();
    ref.RecomputeActiveInHierarchy();
    // Adopt reads activeInHierarchy_ to decide whether creation hooks run, so this comes after the
    // recompute.
    if (scene_) scene_->Adopt(ref);
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    children_.erase(it);
    // Only the parent link is cleared; scene_ and the active flags keep their values.
    out->parent_ = nullptr;
    out->transform().Moved();
    return out;
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (scene_) {
        // Register sets the sceneIndex_ that Wake, called from Activate, uses to enter the
        // component in the pass lists.
        scene_->Register(c);
        if (activeInHierarchy_) scene_->Activate(c);
    }
    return c;
}

bool SceneObject::IsExactly(const Component& component, const std::type_info& type) {
    // Compares the dynamic type, so an instance of a derived class does not match.
    return typeid(component) == type;
}

}  // namespace engine
