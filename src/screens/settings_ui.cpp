#include "screens/settings_ui.h"

#include "flow/level_manager_base.h"

void SettingsUI::Init() {
    if (closeSettingsButton) Subscribe<&SettingsUI::OnCloseClicked>(closeSettingsButton->onClick.listeners());
    if (decrementLevelButton)
        Subscribe<&SettingsUI::OnDecrementClicked>(decrementLevelButton->onClick.listeners());
    if (incrementLevelButton)
        Subscribe<&SettingsUI::OnIncrementClicked>(incrementLevelButton->onClick.listeners());
}

void SettingsUI::Activate(GameStateChange change) {
    BaseUI::Activate(change);
    levelReloadRequired = false;
}

// The reload comes before the close event, so the menu the game returns to shows the new level.
void SettingsUI::OnCloseClicked() {
    if (levelReloadRequired) {
        if (LevelManagerBase* levels = LevelManagerBase::Instance()) levels->LoadLevel();
        levelReloadRequired = false;
    }
    CloseSettingsButtonClickedEvent.Raise();
}

void SettingsUI::OnDecrementClicked() {
    StepLevel(-1);
}

void SettingsUI::OnIncrementClicked() {
    StepLevel(+1);
}

// Steps from the level actually played, wrapping at both ends of the list. This replaces the
// ever-growing index with a position in the list.
void SettingsUI::StepLevel(int step) {
    LevelManagerBase* levels = LevelManagerBase::Instance();
    if (!levels) return;
    const int count = levels->LevelCount();
    if (count <= 0) return;  // no level to step to
    const int index = (levels->CurrentLevelIndexWrappedWithLoopOffset() + step + count) % count;
    levels->SetLevelIndex(index);
    levelReloadRequired = true;
}

void SettingsUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::Settings;
}

void SettingsUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("closeSettingsButton", closeSettingsButton)("decrementLevelButton", decrementLevelButton);
    f("incrementLevelButton", incrementLevelButton)("levelReloadRequired", levelReloadRequired);
}
