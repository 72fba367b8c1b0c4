/*
 * Forwards joining and leaving to the ReinitializationManager singleton, and does nothing when
 * there is no instance.
 */
#include "foundation/reinitialized_on_level_load.h"

#include "foundation/reinitialization_manager.h"

void ReinitializedOnLevelLoad::Register() {
    if (ReinitializationManager* registry = ReinitializationManager::Instance()) registry->Register(this);
}

void ReinitializedOnLevelLoad::Unregister() {
    if (ReinitializationManager* registry = ReinitializationManager::Instance()) registry->Unregister(this);
}
