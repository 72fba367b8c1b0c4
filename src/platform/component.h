#pragma once
// Component: a piece of behaviour or data on a scene object.
//
// Lifecycle hooks, called by the scene:
//   OnCreate   once, when the object is first active in a scene (at instantiation or activation)
//   OnEnable   after OnCreate, and whenever the component becomes active-and-enabled again
//   Start      once, at the start of the first frame after creation, before the first Update
//   Update / LateUpdate   every frame while active and enabled; between the two the animators
//              evaluate (after every Update, before routines and LateUpdate), so LateUpdate
//              sees this frame's animated pose and may still override it
//   OnDisable  when it stops being active-and-enabled (deactivation, disabling, destruction)
//   OnDestroy  once, when destroyed, after OnDisable; only if OnCreate ran
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace engine {

class Fields;
class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component;
void DestroyImmediate(Component* component);

namespace detail {
template <class M>
struct MethodClass;
template <class R, class C, class... P>
struct MethodClass<R (C::*)(P...)> {
    using type = C;
};
template <class R, class C, class... P>
struct MethodClass<R (C::*)(P...) const> {
    using type = C;
};
}  // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The authored fields, described once for loading, cloning and error messages.
    virtual void Describe(Fields&) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Subscribes a method of this component to `event` for the component's whole life: the
    // subscription ends when the component is destroyed, so it is never called afterwards.
    // `order` places it among the event's listeners where their order matters (see Event).
    template <auto Method, class... A>
    void Subscribe(Event<A...>& event, int order = 0) {
        using C = typename detail::MethodClass<decltype(Method)>::type;
        connections_.Add(event.template Connect<Method>(static_cast<C*>(this), order));
    }
    template <class... A, class F>
    void Subscribe(Event<A...>& event, F&& callback) {
        connections_.Add(event.Connect(std::function<void(A...)>(std::forward<F>(callback))));
    }
    template <class... A, class F>
    void Subscribe(Event<A...>& event, int order, F&& callback) {
        connections_.Add(event.Connect(std::function<void(A...)>(std::forward<F>(callback)), order));
    }

    // Physics notifications (sent to every component of the object that carries the collider).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These defaults mark the component as having nothing to do every frame, so that the frame
    // loop passes it by from then on (most components of a board have no per-frame work).
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend void DestroyImmediate(Component*);

    SceneObject* owner_ = nullptr;
    Connections connections_;
    bool enabled_ = true;
    bool created_ = false;         // OnCreate has run
    bool started_ = false;         // Start has run
    bool enableNotified_ = false;  // OnEnable has run and OnDisable not since
    bool destroying_ = false;
    bool noUpdate_ = false;       // its type does not override Update
    bool noLateUpdate_ = false;   // nor LateUpdate
    std::size_t sceneIndex_ = 0;  // position in the scene's component list, while registered
};

}  // namespace engine

#include "platform/scene_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
