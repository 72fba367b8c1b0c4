/*
 * Counts coins into two shared variables and keeps the total in step with the preferences.
 * OnCreate wires the handlers, a level load resets the level's count and restores the total, and a
 * pickup adds one to both. The completion bonus goes to the total alone, and the sums pass through
 * Saturated.
 */
#include "feedback/collectables_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "flow/level_manager_base.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_object.h"

void CollectablesManager::Describe(engine::Fields& f) {
    f("collectedTotal", collectedTotal)("collectedOnLevel", collectedOnLevel)("multiplier", multiplier);
}

void CollectablesManager::OnCreate() {
    // Nothing is subscribed unless both variables are set, which lets OnLevelLoaded use them
    // unchecked.
    if (!collectedTotal || !collectedOnLevel) {
        engine::Log::Error(
            gameObject().Path() + ": CollectablesManager needs collectedTotal and collectedOnLevel", this);
        return;
    }
    Subscribe<&CollectablesManager::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
    Subscribe<&CollectablesManager::OnTotalChanged>(collectedTotal->ValueChangedEvent);
}

void CollectablesManager::OnLevelLoaded(Level*) {
    collectedOnLevel->SetValue(0);
    collectedTotal->SetValue(engine::Prefs::GetInt(PrefsKey, 0));
}

void CollectablesManager::OnTotalChanged(int total) {
    static const std::string key = PrefsKey;
    engine::Prefs::SetInt(key, total);
}

namespace {

// Counts stop at the ends of their range: a wrapped total would be saved as a debt.
int Saturated(long long count) {
    return static_cast<int>(
        std::clamp<long long>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The long long amount widens the sum, so it cannot overflow before Saturated clamps it.
void Add(IntVariable& count, long long amount) {
    count.SetValue(Saturated(count.Value() + amount));
}

}  // namespace

void CollectablesManager::CollectablesCollected_EventHandler(engine::Vec3) {
    if (!collectedTotal || !collectedOnLevel) return;
    Add(*collectedTotal, 1);
    Add(*collectedOnLevel, 1);
}

void CollectablesManager::AddCollectedOnLevelToTotal() {
    if (!collectedTotal || !collectedOnLevel) return;
    // One share is already in the total, hence the minus 1: 12 coins at multiplier 3 add 24, at 1
    // they add 0. The level's count is not reset, so a second call adds the bonus again.
    totalOnLevel = Saturated(static_cast<long long>(collectedOnLevel->Value()) * (multiplier - 1LL));
    Add(*collectedTotal, totalOnLevel);
}

void CollectablesManager::SaveCurrentAmount() {
    if (collectedTotal) engine::Prefs::SetInt(PrefsKey, collectedTotal->Value());
}
