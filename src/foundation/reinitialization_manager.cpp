/*
 * Resets the registered components whenever a level load is announced. Creation subscribes to the
 * load event, whose handler runs OnLevelLoaded over the list that Register and Unregister
 * maintain.
 */
#include "foundation/reinitialization_manager.h"

#include <algorithm>

#include "foundation/level_loaded_event.h"
#include "foundation/reinitialized_on_level_load.h"
#include "platform/fields.h"

void ReinitializationManager::OnCreate() {
    // The order value places the reset among the event's subscribers; registrants rely on the new
    // board being built by then.
    Subscribe<&ReinitializationManager::HandleLevelLoaded>(LevelLoadEvents::LevelLoadedEvent,
                                                           LevelLoadOrder::Reinitialization);
}

bool ReinitializationManager::IsMember(const engine::Ref<ReinitializedOnLevelLoad>& registrant) const {
    return std::find(toReinitilize_.begin(), toReinitilize_.end(), registrant) != toReinitilize_.end();
}

void ReinitializationManager::Register(ReinitializedOnLevelLoad* registrant) {
    if (registrant && !IsMember(registrant)) toReinitilize_.emplace_back(registrant);
}

void ReinitializationManager::Unregister(ReinitializedOnLevelLoad* unregistrant) {
    std::erase(toReinitilize_, engine::Ref<ReinitializedOnLevelLoad>(unregistrant));
}

void ReinitializationManager::OnLevelLoaded() {
    std::erase_if(toReinitilize_, [](const engine::Ref<ReinitializedOnLevelLoad>& r) { return !r; });
    // Initialize may change the member list, which would invalidate iterators into it. If A's
    // Initialize unregisters B, the copy still holds B and the IsMember test skips it.
    const std::vector<engine::Ref<ReinitializedOnLevelLoad>> walk = toReinitilize_;
    for (const engine::Ref<ReinitializedOnLevelLoad>& registrant : walk)
        if (registrant && IsMember(registrant)) registrant->Initialize();
}

void ReinitializationManager::Describe(engine::Fields& f) {
    f("log", log);
}
