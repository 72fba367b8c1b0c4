/*
 * Each load replaces the stored Finish, and LateUpdate writes the clamped ratio only while that
 * reference holds.
 */
#include "flow/level_progress.h"

#include <algorithm>

#include "flow/level_manager_base.h"

void LevelProgress::OnCreate() {
    Subscribe<&LevelProgress::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
}

void LevelProgress::OnLevelLoaded(Level* level) {
    finish = level ? level->GetComponentInChildren<Finish>() : nullptr;
}

void LevelProgress::LateUpdate() {
    // Without a Finish nothing is written, so the shared variable keeps its last value.
    if (!finish) return;
    levelProgress->SetValue(std::clamp(distanceTravelled->Value() / levelLength, 0.0f, 1.0f));
}

void LevelProgress::Describe(engine::Fields& f) {
    f("levelProgress", levelProgress)("distanceTravelled", distanceTravelled)("finish", finish);
    f("levelLength", levelLength);
}
