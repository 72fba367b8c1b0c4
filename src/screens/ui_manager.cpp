/*
 * Finds the blend rule for a state change through the scene's manager.
 */
#include "screens/ui_manager.h"

const std::vector<BlendSetting>& UIManagerBase::Blends() const {
    // Static, because a reference to it is returned.
    static const std::vector<BlendSetting> none;
    return blends ? blends->blends : none;
}

const BlendSetting* FindSceneBlend(GameStateChange change) {
    const UIManagerBase* manager = UIManagerBase::Instance();
    return manager ? FindBlend(manager->Blends(), change) : nullptr;
}
