#pragma once
// ReinitializedOnLevelLoad: the base of components that stay in the scene for the whole game
// but start every level fresh (the player, the combo text...). They join the registry when
// created and leave it when destroyed; the registry calls Initialize on every level load,
// whether or not their objects are active. Without a registry in the scene at creation a
// component never joins, even if a registry turns up later; a registry anywhere in the same scene
// file counts, since a scene is all in place before its first creation hook runs.
#include "platform/component.h"

class ReinitializedOnLevelLoad : public engine::Component {
public:
    // The reset for a new level. Runs after the new board has been built; the order among
    // registrants is not defined.
    virtual void Initialize() = 0;

    void Register();
    void Unregister();

protected:
    // Overrides call these first.
    void OnCreate() override { Register(); }
    void OnDestroy() override { Unregister(); }
};
