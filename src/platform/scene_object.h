#pragma once
// SceneObject: an entity of the scene hierarchy with a name, an active flag, a layer, a
// Transform, child objects and components. A parent owns its children and its components; the
// scene owns the roots. An object built outside a scene (a template, or a tree being assembled)
// gets no lifecycle calls until it is added to one.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/object.h"
#include "platform/transform.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    // A new object outside any scene, to be filled and then added with Scene::Add.
    static std::unique_ptr<SceneObject> Create(std::string name = "SceneObject");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& AddChild(std::unique_ptr<SceneObject> child);  // appended last, local values kept
    // "Root/Visual/Label" from the scene (or template) root.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

private:
    // Out of line, where a component's type is complete to ask it.
    static bool IsExactly(const Component& component, const std::type_info& type);
    friend class Scene;
    friend class Transform;
    friend void DestroyImmediate(SceneObject*);
    friend void DestroyImmediate(Component*);

    void RecomputeActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        // A type nothing derives from is found by its exact type, at a fraction of a cast's cost:
        // the UI's placement asks every ancestor of an element for its canvas, every frame.
        if constexpr (std::is_final_v<T>) {
            if (IsExactly(*c, typeid(T))) return static_cast<T*>(c.get());
        } else if (T* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        child->GetComponentsInChildren<T>(out, includeInactive);
    }
}

}  // namespace engine
