#include "screens/developer_panel.h"

#include "flow/game_state_manager.h"
#include "flow/level_manager_base.h"
#include "platform/fields.h"

void DeveloperPanel::Describe(engine::Fields& f) {
    f("levelName", levelName);
}

void DeveloperPanel::CompleteLevel() {
    if (auto* states = dynamic_cast<GameStateManager*>(GameStateManagerBase::Instance()))
        states->CompleteLevel();
}

// The name follows the loads, and the text is written only when it changes.
void DeveloperPanel::Update() {
    engine::Text* text = levelName.get();
    LevelManagerBase* levels = LevelManagerBase::Instance();
    if (!text || !levels || !levels->latestLevelInfo()) return;
    const std::string& name = levels->latestLevelInfo()->level_name;
    if (text->text != name) text->text = name;
}
