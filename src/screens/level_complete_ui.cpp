/*
 * Controls when the next-level button shows, and finds where a tap would reach it by asking the
 * event system, not the layout alone.
 */
#include "screens/level_complete_ui.h"

#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

void LevelCompleteUI::Init() {
    // False means no shop offer, so the button starts out active.
    ToggleNextButton(false);
    if (nextLevelButton)
        Subscribe<&LevelCompleteUI::OnNextLevelButtonClicked>(nextLevelButton->onClick.listeners());
}

void LevelCompleteUI::ToggleNextButton(bool showShoppingButton) {
    if (nextLevelButton) nextLevelButton->gameObject().SetActive(!showShoppingButton);
}

std::optional<engine::Vec2> LevelCompleteUI::NextLevelTapPoint() const {
    engine::Scene* scene = gameObject().scene();
    if (!scene || !nextLevelButton || !nextLevelButton->isActiveAndEnabled()) return std::nullopt;
    auto* rect = nextLevelButton->GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    const engine::Vec2 at = rect->screenRect().center();
    engine::SceneObject* hit = engine::EventSystem::Of(*scene).Raycast(at);
    // A hit on a part inside the button counts; something else on top, or no hit because the
    // canvas group lets pointers through, gives nothing.
    if (!hit || !hit->transform().IsChildOf(nextLevelButton->transform())) return std::nullopt;
    return at;
}

void LevelCompleteUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::LevelComplete;
}

void LevelCompleteUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("nextLevelButton", nextLevelButton);
}
