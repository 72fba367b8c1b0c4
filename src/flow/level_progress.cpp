#include "flow/level_progress.h"

#include <algorithm>

#include "flow/level_manager_base.h"

void LevelProgress::OnCreate() {
    LevelManagerBase::LevelLoadedEvent.Add<&LevelProgress::OnLevelLoaded>(this);
}

// The event is class-wide and outlives the scene; a destroyed component must leave it.
void LevelProgress::OnDestroy() {
    LevelManagerBase::LevelLoadedEvent.Remove<&LevelProgress::OnLevelLoaded>(this);
}

void LevelProgress::OnLevelLoaded(Level* level) {
    finish = level ? level->GetComponentInChildren<Finish>() : nullptr;
}

void LevelProgress::LateUpdate() {
    if (!finish) return;
    levelProgress->SetValue(std::clamp(distanceTravelled->Value() / levelLength, 0.0f, 1.0f));
}

void LevelProgress::Describe(engine::Fields& f) {
    f("levelProgress", levelProgress)("distanceTravelled", distanceTravelled)("finish", finish);
    f("levelLength", levelLength);
}
