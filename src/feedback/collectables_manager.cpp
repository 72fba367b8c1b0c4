/*
 * Turns pickups into writes on two shared variables and leaves saving to the total's own change
 * event. A level load zeroes the level count and reloads the total from the preferences. With
 * either variable unset, nothing is subscribed and pickups return without effect.
 */
#include "feedback/collectables_manager.h"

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

void CollectablesManager::CollectablesCollected_EventHandler(engine::Vec3) {
    if (!collectedTotal || !collectedOnLevel) return;
    collectedTotal->SetValue(collectedTotal->Value() + 1);
    collectedOnLevel->SetValue(collectedOnLevel->Value() + 1);
}

void CollectablesManager::AddCollectedOnLevelToTotal() {
    if (!collectedTotal || !collectedOnLevel) return;
    // The level's coins are already in the total, so only the extra shares are added: 30 coins at
    // multiplier 3 add 60, at 1 add nothing. Call it once per level, since a second call adds the
    // share again.
    totalOnLevel = collectedOnLevel->Value() * (multiplier - 1);
    collectedTotal->SetValue(collectedTotal->Value() + totalOnLevel);
}

void CollectablesManager::SaveCurrentAmount() {
    if (collectedTotal) engine::Prefs::SetInt(PrefsKey, collectedTotal->Value());
}
