#pragma once
// CollectablesManager: the coins. `collectedOnLevel` counts the coins of the level being played,
// `collectedTotal` every coin owned; counter widgets show them. The total is kept in the player's
// preferences under "CollectablesCount": read back at every level load and written the moment it
// changes, so no coin is lost to a restart or a crash.
#include <memory>

#include "foundation/manager.h"
#include "foundation/shared_variables.h"
#include "platform/math.h"

class Level;

class CollectablesManager : public Pavoran::Manager::Manager<CollectablesManager> {
public:
    static constexpr const char* TypeName = "CollectablesManager";
    static constexpr const char* PrefsKey = "CollectablesCount";

    std::shared_ptr<IntVariable> collectedTotal;
    std::shared_ptr<IntVariable> collectedOnLevel;
    // What a level's coins are worth on completion: 1 keeps them as counted, 2 doubles them.
    int multiplier = 1;
    int totalOnLevel = 0;  // the bonus last added by AddCollectedOnLevelToTotal

    void Describe(engine::Fields& f) override;

    int Total() const { return collectedTotal ? collectedTotal->Value() : 0; }
    int OnLevel() const { return collectedOnLevel ? collectedOnLevel->Value() : 0; }

    // One coin, to the total and to the level. Where it was picked up is for the effects.
    void CollectablesCollected_EventHandler(engine::Vec3 worldPosition);
    // The level's coins were counted one by one; this adds the multiplier's extra share.
    void AddCollectedOnLevelToTotal();
    // Writes the total now (it is also written on every change).
    void SaveCurrentAmount();

protected:
    void OnCreate() override;

private:
    void OnLevelLoaded(Level* level);
    void OnTotalChanged(int total);
};
