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
    // A creation hook may destroy or deactivate a tree that has not had its own hooks yet.
    for (const Ref<SceneObject>& root : PlaceRoots(std::move(roots))) RunCreationHooks(root);
}

std::vector<Ref<SceneObject>> Scene::PlaceRoots(std::vector<std::unique_ptr<SceneObject>> roots) {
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
    return added;
}

void Scene::RunCreationHooks(const Ref<SceneObject>& root) {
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
}

void Scene::Unregister(Component& c) {
    if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
        Sleep(c);  // a hook may have destroyed it before its disable hook ran
        components_[c.sceneIndex_] = nullptr;
        skips_[c.sceneIndex_] = kSkipUpdate | kSkipLateUpdate;
        --liveComponents_;
        needsCompaction_ = true;
    }
    // Only a component created and not started yet waits for its Start (pooled objects leave
    // many waiting, so the lists are long).
    if (!c.created_ || c.started_) return;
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
        Wake(c);
        if (!c.started_) startsDue_ = true;  // it may be one that waits for its Start
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    Sleep(c);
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
    // The frame walks only the lists of enabled components on active objects that may have
    // per-frame work; one found to have none leaves its list for good.
    RunPass(updating_, kSkipUpdate, &Component::noUpdate_, &Component::Update);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i].second->OnAnimationStage();

    // 4. routines
    routines_.ResumeAll();

    // 5. late updates
    RunPass(lateUpdating_, kSkipLateUpdate, &Component::noLateUpdate_, &Component::LateUpdate);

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
            if (!c->enabled_ || !c->owner_ || !c->owner_->activeInHierarchy_) {  // not active and enabled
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

void Scene::RunPass(PassList& list, std::uint8_t skip, bool Component::*none, void (Component::*call)()) {
    // A call may wake or put to sleep any component, this one too: the pass goes on with the
    // first entry after the one it called, wherever the list has put it.
    std::size_t k = 0;
    while (k < list.entries.size()) {
        const std::uint32_t i = list.entries[k];
        Component* c = components_[i];
        const std::uint64_t edits = list.edits;
        if (c->*none) {
            skips_[i] |= skip;
            list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(k));
            ++list.edits;
            continue;
        }
        if (c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) (c->*call)();
        if (list.edits == edits)
            ++k;
        else
            k = static_cast<std::size_t>(std::upper_bound(list.entries.begin(), list.entries.end(), i) -
                                         list.entries.begin());
    }
}

void Scene::Wake(Component& c) {
    const std::size_t i = c.sceneIndex_;
    if (i >= components_.size() || components_[i] != &c || (skips_[i] & kAwake)) return;
    skips_[i] |= kAwake;
    for (auto [list, skip] :
         {std::pair{&updating_, kSkipUpdate}, std::pair{&lateUpdating_, kSkipLateUpdate}}) {
        if (skips_[i] & skip) continue;
        auto at = std::lower_bound(list->entries.begin(), list->entries.end(), static_cast<std::uint32_t>(i));
        list->entries.insert(at, static_cast<std::uint32_t>(i));
        ++list->edits;
    }
}

void Scene::Sleep(Component& c) {
    const std::size_t i = c.sceneIndex_;
    if (i >= components_.size() || components_[i] != &c || !(skips_[i] & kAwake)) return;
    skips_[i] &= static_cast<std::uint8_t>(~kAwake);
    for (PassList* list : {&updating_, &lateUpdating_}) {
        auto at = std::lower_bound(list->entries.begin(), list->entries.end(), static_cast<std::uint32_t>(i));
        if (at == list->entries.end() || *at != i) continue;
        list->entries.erase(at);
        ++list->edits;
    }
}

void Scene::MakePassLists() {
    for (auto [list, skip] :
         {std::pair{&updating_, kSkipUpdate}, std::pair{&lateUpdating_, kSkipLateUpdate}}) {
        list->entries.clear();
        for (std::size_t i = 0; i < components_.size(); ++i)
            if ((skips_[i] & (kAwake | skip)) == kAwake)
                list->entries.push_back(static_cast<std::uint32_t>(i));
        ++list->edits;
    }
}

void Scene::Compact() {
    if (!needsCompaction_) return;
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
    MakePassLists();  // the entries have moved up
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
