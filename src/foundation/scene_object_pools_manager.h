#pragma once
// SceneObjectPoolsManager: one pool per template for the whole scene, with an optional release
// after a time. Coins and effects come from here: take an element, and either hand it back with
// Deactivate or let the timed release (late in the frame, on game time) do it.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/manager.h"
#include "foundation/scene_object_pool.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/template.h"

class SceneObjectPoolsManager : public Pavoran::Manager::Manager<SceneObjectPoolsManager> {
public:
    static constexpr const char* TypeName = "SceneObjectPoolsManager";

    using Pool = SceneObjectPool<>;

    // The element and whether it was instantiated for this request (false: reused).
    std::pair<engine::SceneObject*, bool> GetElement(const std::shared_ptr<const engine::Template>& original);
    // The same, released automatically once `deactivateAfter` seconds of game time have passed.
    std::pair<engine::SceneObject*, bool> GetElement(const std::shared_ptr<const engine::Template>& original,
                                                     float deactivateAfter);
    // Hands an element back to its pool and cancels its timed release. An element this manager
    // did not hand out, or has already taken back, is ignored.
    void Deactivate(engine::SceneObject& element);

protected:
    void LateUpdate() override;

private:
    Pool& PoolFor(const std::shared_ptr<const engine::Template>& original);
    void Release(const engine::Ref<engine::SceneObject>& element);

    using DisposeMap = std::unordered_map<engine::Ref<engine::SceneObject>, double>;
    using ObjectMap = std::unordered_map<engine::Ref<engine::SceneObject>, Pool*>;
    DisposeMap dictDisposeTime;
    ObjectMap dictObjectToPool;
    std::unordered_map<const engine::Template*, std::unique_ptr<Pool>> dictTemplateToPool;
    std::vector<engine::Ref<engine::SceneObject>> toDisable;  // reused every frame
    // Map entries of elements handed back, kept for the next elements handed out: once as many
    // elements have been out at once as ever will be, taking and releasing allocate nothing.
    std::vector<DisposeMap::node_type> spareDisposeNodes_;
    std::vector<ObjectMap::node_type> spareObjectNodes_;
};

namespace SceneObjectPoolsManagerExtensions {

// Both take the element from the SceneObjectPoolsManager singleton, whatever manager they are
// called on: place it at `position` and `rotation` (world), hang it under the singleton's object
// keeping that placement, and release it after `lifetime` seconds of game time.
void GetElementAutomated(SceneObjectPoolsManager& poolsManager,
                         const std::shared_ptr<const engine::Template>& original, engine::Vec3 position,
                         float lifetime);
void GetElementAutomated(SceneObjectPoolsManager& poolsManager,
                         const std::shared_ptr<const engine::Template>& original, engine::Vec3 position,
                         engine::Quat rotation, float lifetime);

}  // namespace SceneObjectPoolsManagerExtensions
