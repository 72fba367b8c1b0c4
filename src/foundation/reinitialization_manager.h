#pragma once
// ReinitializationManager: the registry of ReinitializedOnLevelLoad components. It listens to
// the level load once and resets every member.
//
// Members may join or leave while a reset walks the set (an Initialize that creates or destroys
// a registrant): the walk goes over the members as they were when it began, skips any that has
// left or been destroyed since, and leaves newcomers for the next load.
#include <vector>

#include "foundation/manager.h"
#include "platform/ref.h"

class Level;
class ReinitializedOnLevelLoad;

class ReinitializationManager : public Pavoran::Manager::Manager<ReinitializationManager> {
public:
    static constexpr const char* TypeName = "ReinitializationManager";

    bool log = false;

    // Joining twice, or leaving without having joined, changes nothing.
    void Register(ReinitializedOnLevelLoad* registrant);
    void Unregister(ReinitializedOnLevelLoad* unregistrant);
    // Initialize on every member, in the order they joined.
    void OnLevelLoaded();

    const std::vector<engine::Ref<ReinitializedOnLevelLoad>>& toReinitilize() const { return toReinitilize_; }

    void Describe(engine::Fields& f) override;

protected:
    void OnCreate() override;

private:
    void HandleLevelLoaded(Level*) { OnLevelLoaded(); }
    bool IsMember(const engine::Ref<ReinitializedOnLevelLoad>& registrant) const;

    std::vector<engine::Ref<ReinitializedOnLevelLoad>> toReinitilize_;
};
