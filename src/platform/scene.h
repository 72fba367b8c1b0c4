#pragma once
// Scene: owns the root objects and runs the frame.
//
// One frame, always in this order:
//   1. poll input, then services' input stage (UI pointer events and clicks);
//   2. Start of every component created since the last frame;
//   3. Update of every active, enabled component, then services' animation stage (animators
//      evaluate their clips and IK, so LateUpdate and routines see the animated pose);
//   4. one step of every running routine (a routine never steps twice in one frame);
//   5. LateUpdate;
//   6. services' physics stage, render stage; then destruction of what Destroy scheduled.
// Components are updated in the order they joined the scene.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace engine {

class Scene;

// A per-scene subsystem (physics world, UI event system, renderer) that takes part in the frame.
class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void OnInputStage() {}
    virtual void OnAnimationStage() {}
    virtual void OnPhysicsStage() {}
    virtual void OnRenderStage() {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game is running (the most recently created one that still exists).
    static Scene* Current();

    // A new, active, empty object at the root or under `parent`.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Takes a tree built outside the scene, puts it at the root or under `parent` (keeping its
    // local values) and runs the creation hooks of everything in it that is active.
    SceneObject& Add(std::unique_ptr<SceneObject> tree, Transform* parent = nullptr);
    // Puts a whole scene's trees at the root, in order, and only then runs their creation hooks:
    // a hook that looks for another object of the scene finds it, wherever that object stands
    // in the scene file.
    void AddRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    // AddRoots in two halves, for a loader that spreads the creation hooks over several calls:
    // PlaceRoots puts the trees at the root and runs no hook; RunCreationHooks then runs those of
    // one placed tree (nothing when it is gone or inactive), each tree in turn, in order.
    std::vector<Ref<SceneObject>> PlaceRoots(std::vector<std::unique_ptr<SceneObject>> roots);
    void RunCreationHooks(const Ref<SceneObject>& root);

    // One frame of `seconds` (unscaled).
    void Step(float seconds);
    void Run(int frames, float seconds) {
        for (int i = 0; i < frames; ++i) Step(seconds);
    }

    // Destruction at the end of the frame, and at once.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // The first active component of type T (derived types included), in the order components
    // joined the scene.
    template <class T>
    T* FindFirstActive() const {
        for (Component* c : components_)
            if (c && c->gameObject().activeInHierarchy())
                if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // The same, but also on inactive objects.
    template <class T>
    T* FindFirst() const {
        for (Component* c : components_)
            if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    SceneObject* FindObject(std::string_view name) const;  // first root object of that name

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    RoutineScheduler& routines() { return routines_; }

    template <class T>
    T& Service() {
        for (auto& [type, service] : services_)
            if (*type == typeid(T)) return static_cast<T&>(*service);
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        services_.emplace_back(&typeid(T), std::move(created));
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (auto& [type, service] : services_)
            if (*type == typeid(T)) return static_cast<T*>(service.get());
        return nullptr;
    }

    std::size_t ComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    // Makes a subtree that has just been hung into the scene part of it: registers its
    // components and runs the creation hooks of what is active.
    void Adopt(SceneObject& subtree);
    void RegisterTree(SceneObject& subtree);
    void Register(Component& c);
    void Unregister(Component& c);
    // Hooks for a subtree whose activeInHierarchy has just turned on or off.
    void NotifyActivated(SceneObject& root);
    void NotifyDeactivated(SceneObject& root);
    void Activate(Component& c);
    void Deactivate(Component& c);
    static void MarkDestroying(SceneObject& o, std::vector<Component*>& all);
    void RunStarts();
    void FlushDestroyed();
    void Compact();
    void AttachRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> DetachRoot(SceneObject& object);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // registration order; nulls until the next compaction
    // Per entry of components_: the frame passes it has no part in (an empty slot has none), and
    // whether it is awake (its enable hook has run and its disable hook not since).
    static constexpr std::uint8_t kSkipUpdate = 1, kSkipLateUpdate = 2, kAwake = 4;
    std::vector<std::uint8_t> skips_;
    // The awake entries that may have a part in the update and the late-update pass, in order:
    // most of a scene's components (pooled coins and bubbles, the screens' widgets) sleep or have
    // no per-frame work, and a frame walks only these. `edits` counts the changes, so that a pass
    // can tell when a call has moved the entries under it.
    struct PassList {
        std::vector<std::uint32_t> entries;
        std::uint64_t edits = 0;
    };
    PassList updating_, lateUpdating_;
    void RunPass(PassList& list, std::uint8_t skip, bool Component::*none, void (Component::*call)());
    void Wake(Component& c);
    void Sleep(Component& c);
    void MakePassLists();
    std::size_t liveComponents_ = 0;  // the entries of components_ that are not empty
    std::vector<Component*> pendingStart_;
    bool startsDue_ = false;  // a component was created or enabled since the starts last ran
    std::vector<Component*> startScratch_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Component*> destroyScratch_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<SceneService>>> services_;
    RoutineScheduler routines_;
    bool needsCompaction_ = false;
};

// The usual calls, on the scene the object lives in. Objects outside a scene are simply deleted.
void Destroy(SceneObject* object);
void Destroy(Component* component);
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
