#include "foundation/scene_object_pools_manager.h"

#include "platform/time.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// map[key] = value, in a node kept from an earlier erase when there is one.
template <class Map>
void Put(Map& map, std::vector<typename Map::node_type>& spare, const typename Map::key_type& key,
         const typename Map::mapped_type& value) {
    if (auto it = map.find(key); it != map.end()) {
        it->second = value;
        return;
    }
    if (spare.empty()) {
        map.emplace(key, value);
        return;
    }
    typename Map::node_type node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    node.mapped() = value;
    map.insert(std::move(node));
}

template <class Map>
void Forget(Map& map, std::vector<typename Map::node_type>& spare, typename Map::iterator it) {
    spare.push_back(map.extract(it));
}

}  // namespace

SceneObjectPoolsManager::Pool& SceneObjectPoolsManager::PoolFor(
    const std::shared_ptr<const engine::Template>& original) {
    auto it = dictTemplateToPool.find(original.get());
    if (it == dictTemplateToPool.end())
        it = dictTemplateToPool.emplace(original.get(), std::make_unique<Pool>(original, false)).first;
    return *it->second;
}

std::pair<SceneObject*, bool> SceneObjectPoolsManager::GetElement(
    const std::shared_ptr<const engine::Template>& original) {
    Pool& pool = PoolFor(original);
    auto taken = pool.GetElement();
    if (taken.first) Put(dictObjectToPool, spareObjectNodes_, Ref<SceneObject>(taken.first), &pool);
    return taken;
}

std::pair<SceneObject*, bool> SceneObjectPoolsManager::GetElement(
    const std::shared_ptr<const engine::Template>& original, float deactivateAfter) {
    Pool& pool = PoolFor(original);
    auto taken = pool.GetElement();
    if (!taken.first) return taken;
    Ref<SceneObject> element(taken.first);
    Put(dictDisposeTime, spareDisposeNodes_, element, engine::Time::time() + deactivateAfter);
    Put(dictObjectToPool, spareObjectNodes_, element, &pool);
    return taken;
}

void SceneObjectPoolsManager::Deactivate(SceneObject& element) {
    Ref<SceneObject> ref(element);
    if (auto due = dictDisposeTime.find(ref); due != dictDisposeTime.end())
        Forget(dictDisposeTime, spareDisposeNodes_, due);
    Release(ref);
}

// The maps forget the element before its pool deactivates it, so that a disable hook which calls
// back into the manager finds it already handed back.
void SceneObjectPoolsManager::Release(const Ref<SceneObject>& element) {
    auto it = dictObjectToPool.find(element);
    if (it == dictObjectToPool.end()) return;
    Pool* pool = it->second;
    Forget(dictObjectToPool, spareObjectNodes_, it);
    if (SceneObject* object = element.get()) pool->DeactivateElement(*object);
}

void SceneObjectPoolsManager::LateUpdate() {
    // Due elements are collected first and released afterwards: releasing runs disable hooks,
    // which may take or hand back elements and so change the map being walked. Elements destroyed
    // elsewhere are forgotten along the way.
    const double now = engine::Time::time();
    toDisable.clear();
    for (const auto& [element, disposeTime] : dictDisposeTime)
        if (!element || disposeTime <= now) toDisable.push_back(element);

    while (!toDisable.empty()) {
        Ref<SceneObject> element = toDisable.back();
        toDisable.pop_back();
        auto due = dictDisposeTime.find(element);
        if (due == dictDisposeTime.end()) continue;  // handed back by an earlier release's hooks
        if (element && due->second > now) continue;  // handed out again meanwhile, for longer
        Forget(dictDisposeTime, spareDisposeNodes_, due);
        Release(element);
    }
}

namespace SceneObjectPoolsManagerExtensions {

void GetElementAutomated(SceneObjectPoolsManager& poolsManager,
                         const std::shared_ptr<const engine::Template>& original, engine::Vec3 position,
                         float lifetime) {
    GetElementAutomated(poolsManager, original, position, engine::kIdentity, lifetime);
}

void GetElementAutomated(SceneObjectPoolsManager& /*poolsManager*/,
                         const std::shared_ptr<const engine::Template>& original, engine::Vec3 position,
                         engine::Quat rotation, float lifetime) {
    SceneObjectPoolsManager* singleton = SceneObjectPoolsManager::Instance();
    if (!singleton) return;
    SceneObject* element = singleton->GetElement(original, lifetime).first;
    if (!element) return;
    element->transform().SetPosition(position);
    element->transform().SetRotation(rotation);
    element->transform().SetParent(&singleton->transform(), true);
}

}  // namespace SceneObjectPoolsManagerExtensions
