/*
 * Decides at each level load whether its object shows, remembering when a daily challenge hid it
 * so that it can return afterwards.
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
    const LevelManagerBase* levels = LevelManagerBase::Instance();
    if (levels && levels->DailyInPlay()) {
        // The flag sticks across repeated daily loads, when the object is already off; one that
        // was off before the first of them stays off.
        awayForTheDaily_ = awayForTheDaily_ || gameObject().activeSelf();
        gameObject().SetActive(false);
        return;
    }
    if (levelIndex && levelIndex->Value() != tutorialLevelIndex) {
        gameObject().SetActive(false);
    } else if (awayForTheDaily_) {
        gameObject().SetActive(true);
    }
    awayForTheDaily_ = false;
}
