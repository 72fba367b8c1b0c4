/*
 * Compares the shared level index with tutorialLevelIndex each time a level loads; with no index
 * variable assigned, the object is left as it is.
 */
#include "feedback/first_level_only.h"

#include "flow/level_manager_base.h"
#include "platform/fields.h"

void FirstLevelOnly::Describe(engine::Fields& f) {
    f("levelIndex", levelIndex);
    f("tutorialLevelIndex", tutorialLevelIndex);
}

void FirstLevelOnly::OnCreate() {
    Subscribe<&FirstLevelOnly::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
}

void FirstLevelOnly::OnLevelLoaded(Level*) {
    if (levelIndex && levelIndex->Value() != tutorialLevelIndex) gameObject().SetActive(false);
}
