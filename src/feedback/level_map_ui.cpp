#include "feedback/level_map_ui.h"

#include <algorithm>
#include <string>

#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "flow/star_rating.h"
#include "platform/strings.h"
#include "platform/ui/image.h"

namespace {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    engine::Transform* found = parent.transform().Find(name);
    return found ? &found->gameObject() : nullptr;
}

void ChangeState(GameState state) {
    if (GameStateManagerBase* states = GameStateManagerBase::Instance()) states->SetGameState(state);
}

}  // namespace

void LevelMapUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("closeButton", closeButton)("nodes", nodes)("goal", goal)("lockedAhead", lockedAhead);
    f("reachedColor", reachedColor)("currentColor", currentColor)("lockedColor", lockedColor);
    f("starFilled", starFilled)("starEmpty", starEmpty);
}

void LevelMapUI::ApplyEditorDefaults() {
    BaseUI::ApplyEditorDefaults();
    activeState = GameState::LevelMap;
}

void LevelMapUI::Init() {
    if (closeButton) Subscribe(closeButton->onClick.listeners(), [] { ChangeState(GameState::MainMenu); });
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (engine::Button* node = nodes[i].get())
            Subscribe(node->onClick.listeners(), [this, i] { Choose(static_cast<int>(i)); });
    Refresh();
}

void LevelMapUI::Activate(GameStateChange change) {
    Refresh();
    BaseUI::Activate(change);
}

void LevelMapUI::Refresh() {
    LevelManagerBase* levels = LevelManagerBase::Instance();
    const int current = levels && levels->levelIndex ? levels->CurrentLevelIndex() : 0;
    const int count = static_cast<int>(nodes.size());
    // The stretch of path that holds the player's level, with a few locked stops above it.
    const int ahead = std::clamp(lockedAhead, 0, std::max(count - 1, 0));
    first_ = std::max(0, current - (count - 1 - ahead));
    for (int i = 0; i < count; ++i) {
        engine::Button* node = nodes[static_cast<std::size_t>(i)].get();
        if (!node) continue;
        engine::SceneObject& stop = node->gameObject();
        // Counted wide: the stops above a player at the very last index would pass the int range.
        const long long index = static_cast<long long>(first_) + i;
        const bool reached = index <= current;
        node->interactable = reached;
        if (auto* image = stop.GetComponent<engine::Image>())
            image->color = index == current ? currentColor : reached ? reachedColor : lockedColor;
        if (engine::SceneObject* number = Child(stop, "Number"))
            if (auto* text = number->GetComponent<engine::Text>()) text->text = std::to_string(index + 1);
        if (engine::SceneObject* here = Child(stop, "Here")) here->SetActive(index == current);
        const int best = reached ? StarRating::Best(static_cast<int>(index)) : 0;
        if (engine::SceneObject* stars = Child(stop, "Stars")) {
            stars->SetActive(reached);
            int star = 0;
            for (const auto& child : stars->children())
                if (auto* image = child->GetComponent<engine::Image>())
                    image->color = star++ < best ? starFilled : starEmpty;
        }
    }
    const int won = StarRating::Total();
    // Every level behind the player could hold three; what is short of that is still to win.
    const long long missing = std::max(0LL, static_cast<long long>(current) * StarRating::MaxStars - won);
    const long long next = static_cast<long long>(current) + 1;
    if (goal)
        goal->text = missing > 0 ? engine::Strings::Format("map.goal_replay", next,
                                                           engine::Strings::Count("stars", missing))
                                 : engine::Strings::Format("map.goal", next);
}

bool LevelMapUI::Choose(int node) {
    LevelManagerBase* levels = LevelManagerBase::Instance();
    if (!levels || node < 0 || node >= static_cast<int>(nodes.size())) return false;
    const long long index = static_cast<long long>(first_) + node;
    if (index > levels->CurrentLevelIndex() || !levels->ReplayLevel(static_cast<int>(index))) return false;
    // The load brings the menu back with the chosen level on the board.
    if (GameStateManagerBase* states = GameStateManagerBase::Instance()) states->RequestLevelLoad();
    return true;
}
