#include "platform/scene.h"

#include <algorithm>

#include "platform/check.h"
#include "platform/input.h"
#include "platform/time.h"

namespace engine {
namespace {
// Live scenes in creation order; the last one is the current scene.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
}  // namespace

Scene::Scene() {
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    // Shut down like a running game would: every object gets its disable and destruction hooks.
    while (!roots_.empty()) DestroyImmediate(*roots_.back());
    routines_.StopEverything();
    services_.clear();
    std::erase(LiveScenes(), this);
}

Scene* Scene::Current() {
    return LiveScenes().empty() ? nullptr : LiveScenes().back();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    return Add(SceneObject::Create(std::move(name)), parent);
}

SceneObject& Scene::Add(std::unique_ptr<SceneObject> tree, Transform* parent) {
    ENGINE_CHECK(tree && !tree->scene_ && !tree->parent_, "an object added to a scene is a detached root");
    SceneObject& ref = *tree;
    if (parent) {
        tree->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(tree));
    } else {
        AttachRoot(std::move(tree));
    }
    ref.transform().Moved();
    ref.RecomputeActiveInHierarchy();
    Adopt(ref);
    return ref;
}

void Scene::AddRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
    std::vector<Ref<SceneObject>> added;
    added.reserve(roots.size());
    for (std::unique_ptr<SceneObject>& root : roots) {
        ENGINE_CHECK(root && !root->scene_ && !root->parent_,
                     "an object added to a scene is a detached root");
        SceneObject& ref = *root;
        AttachRoot(std::move(root));
        ref.RecomputeActiveInHierarchy();
        ref.SetSceneRecursive(this);
        RegisterTree(ref);
        added.emplace_back(ref);
    }
    // A creation hook may destroy or deactivate a tree that has not had its own hooks yet.
    for (const Ref<SceneObject>& root : added)
        if (root && root->activeInHierarchy_) NotifyActivated(*root);
}

void Scene::AttachRoot(std::unique_ptr<SceneObject> object) {
    roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

SceneObject* Scene::FindObject(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

std::size_t Scene::ComponentCount() const {
    return liveComponents_;
}

void Scene::Adopt(SceneObject& subtree) {
    subtree.SetSceneRecursive(this);
    RegisterTree(subtree);
    if (subtree.activeInHierarchy_) NotifyActivated(subtree);
}

void Scene::RegisterTree(SceneObject& subtree) {
    for (auto& c : subtree.components_) Register(*c);
    for (auto& child : subtree.children_) RegisterTree(*child);
}

void Scene::Register(Component& c) {
    c.sceneIndex_ = components_.size();
    components_.push_back(&c);
    skips_.push_back(0);
    ++liveComponents_;
    passListsStale_ = true;
}

void Scene::Unregister(Component& c) {
    if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
        components_[c.sceneIndex_] = nullptr;
        skips_[c.sceneIndex_] = kSkipUpdate | kSkipLateUpdate;
        --liveComponents_;
        needsCompaction_ = true;
    }
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(startScratch_.begin(), startScratch_.end(), &c, static_cast<Component*>(nullptr));
}

// Creation and enable hooks for a component whose object is active in the hierarchy.
void Scene::Activate(Component& c) {
    Ref<Component> alive(c);
    if (!c.created_) {
        c.created_ = true;
        pendingStart_.push_back(&c);
        startsDue_ = true;
        c.OnCreate();
        if (!alive || !c.owner_->activeInHierarchy_) return;  // the hook destroyed or deactivated it
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        startsDue_ = true;  // it may be one that waits for its Start
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    c.OnDisable();
}

void Scene::NotifyActivated(SceneObject& object) {
    Ref<SceneObject> alive(object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Activate(*object.components_[i]);
        if (!alive || !object.activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeInHierarchy_) NotifyActivated(child);
        if (!alive || !object.activeInHierarchy_) return;
    }
}

void Scene::NotifyDeactivated(SceneObject& object) {
    Ref<SceneObject> alive(object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        Deactivate(c);
        routines_.StopAll(&c);
        if (!alive) return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeSelf_) NotifyDeactivated(child);
        if (!alive) return;
    }
}

void Scene::Step(float seconds) {
    Time::BeginFrame(seconds);

    // 1. input
    Input::Poll(Time::frameCount());
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnInputStage();

    // 2. starts
    RunStarts();

    // 3. updates; components added during the pass wait for their Start next frame
    // Components without per-frame work are marked once seen, and the frame walks only the list
    // of those that had some when it was last made.
    if (passListsStale_) MakePassLists();
    for (std::size_t k = 0; k < updating_.size(); ++k) {
        const std::size_t i = updating_[k];
        if (skips_[i] & kSkipUpdate) continue;
        Component* c = components_[i];
        if (c->noUpdate_) {
            skips_[i] |= kSkipUpdate;
            passListsStale_ = true;
            continue;
        }
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) c->Update();
    }
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnAnimationStage();

    // 4. routines
    routines_.ResumeAll();

    // 5. late updates
    for (std::size_t k = 0; k < lateUpdating_.size(); ++k) {
        const std::size_t i = lateUpdating_[k];
        if (skips_[i] & kSkipLateUpdate) continue;
        Component* c = components_[i];
        if (c->noLateUpdate_) {
            skips_[i] |= kSkipLateUpdate;
            passListsStale_ = true;
            continue;
        }
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) c->LateUpdate();
    }

    // 6. physics, render, end-of-frame destruction
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnPhysicsStage();
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnRenderStage();
    FlushDestroyed();
    Compact();
}

void Scene::RunStarts() {
    // A Start may create components; they start in this same pass, before their first Update.
    // Components that are not active-and-enabled stay pending until they are.
    // Components wait here only while not active and enabled; until one becomes so, none is due.
    if (!startsDue_) return;
    startsDue_ = false;
    while (!pendingStart_.empty()) {
        std::swap(startScratch_, pendingStart_);
        bool startedAny = false;
        for (std::size_t i = 0; i < startScratch_.size(); ++i) {
            Component* c = startScratch_[i];
            if (!c || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                pendingStart_.push_back(c);
                continue;
            }
            c->started_ = true;
            startedAny = true;
            c->Start();
        }
        startScratch_.clear();
        if (!startedAny) break;
    }
}

void Scene::Destroy(SceneObject& object) {
    destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component& component) {
    destroyComponents_.emplace_back(component);
}

void Scene::FlushDestroyed() {
    // Destruction hooks may schedule more destruction; that happens in this same flush.
    for (std::size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].get()) DestroyImmediate(*c);
    for (std::size_t i = 0; i < destroyObjects_.size(); ++i)
        if (SceneObject* o = destroyObjects_[i].get()) DestroyImmediate(*o);
    destroyComponents_.clear();
    destroyObjects_.clear();
}

void Scene::MakePassLists() {
    updating_.clear();
    lateUpdating_.clear();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!(skips_[i] & kSkipUpdate)) updating_.push_back(static_cast<std::uint32_t>(i));
        if (!(skips_[i] & kSkipLateUpdate)) lateUpdating_.push_back(static_cast<std::uint32_t>(i));
    }
    passListsStale_ = false;
}

void Scene::Compact() {
    if (!needsCompaction_) return;
    passListsStale_ = true;
    std::size_t out = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        c->sceneIndex_ = out;
        skips_[out] = skips_[i];
        components_[out++] = c;
    }
    components_.resize(out);
    skips_.resize(out);
    needsCompaction_ = false;
}

void Scene::DestroyImmediate(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    Deactivate(c);
    routines_.StopAll(&c);
    if (c.created_) c.OnDestroy();
    routines_.StopAll(&c);  // OnDestroy may have started one
    c.connections_.DisconnectAll();
    Unregister(c);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyImmediate(SceneObject& object) {
    if (object.destroying_) return;
    Ref<SceneObject> alive(object);
    if (object.activeInHierarchy_) NotifyDeactivated(object);
    if (!alive || object.destroying_) return;

    // The subtree's components go on a scratch stack that the scene keeps, so destroying does
    // not allocate; a destruction hook that destroys more pushes above this range and pops back.
    const std::size_t begin = destroyScratch_.size();
    MarkDestroying(object, destroyScratch_);
    const std::size_t end = destroyScratch_.size();
    for (std::size_t i = begin; i < end; ++i) {
        destroyScratch_[i]->destroying_ = true;
        routines_.StopAll(destroyScratch_[i]);
    }
    for (std::size_t i = begin; i < end; ++i)
        if (destroyScratch_[i]->created_) destroyScratch_[i]->OnDestroy();
    for (std::size_t i = begin; i < end; ++i) {
        routines_.StopAll(destroyScratch_[i]);
        destroyScratch_[i]->connections_.DisconnectAll();
        Unregister(*destroyScratch_[i]);
    }
    destroyScratch_.resize(begin);

    std::unique_ptr<SceneObject> owned =
        object.parent_ ? object.parent_->DetachChild(object) : DetachRoot(object);
    owned.reset();
}

void Scene::MarkDestroying(SceneObject& o, std::vector<Component*>& all) {
    o.destroying_ = true;
    for (auto& c : o.components_) all.push_back(c.get());
    for (auto& child : o.children_) MarkDestroying(*child, all);
}

void Destroy(SceneObject* object) {
    if (!object) return;
    if (Scene* s = object->scene())
        s->Destroy(*object);
    else
        DestroyImmediate(object);
}

void Destroy(Component* component) {
    if (!component) return;
    if (Scene* s = component->gameObject().scene())
        s->Destroy(*component);
    else
        DestroyImmediate(component);
}

void DestroyImmediate(SceneObject* object) {
    if (!object) return;
    if (Scene* s = object->scene())
        s->DestroyImmediate(*object);
    else if (object->parent_)
        object->parent_->DetachChild(*object).reset();  // a detached tree: the parent lets go of it
    // A detached root belongs to whoever holds its unique_ptr.
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    if (Scene* s = component->gameObject().scene()) {
        s->DestroyImmediate(*component);
    } else {
        std::erase_if(component->owner_->components_, [&](auto& p) { return p.get() == component; });
    }
}

}  // namespace engine
