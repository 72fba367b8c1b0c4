#include "feedback/level_map_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "flow/star_rating.h"
#include "platform/strings.h"
#include "foundation/motion_settings.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"

namespace {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
    engine::Transform* found = parent.transform().Find(name);
    return found ? &found->gameObject() : nullptr;
}

void ChangeState(GameState state) {
    if (GameStateManagerBase* states = GameStateManagerBase::Instance()) states->SetGameState(state);
}

engine::RectTransform* RectOf(engine::Component* element) {
    return element ? element->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void LevelMapUI::Describe(engine::Fields& f) {
    BaseUI::Describe(f);
    f("closeButton", closeButton)("nodes", nodes)("goal", goal)("lockedAhead", lockedAhead)("steps", steps);
    f("turnEvery", turnEvery)("dragThreshold", dragThreshold)("settleDuration", settleDuration);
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
            Subscribe(node->onClick.listeners(), [this, i] {
                if (!dragged_) Choose(static_cast<int>(i));
            });
    // The authored stops lay out the path's first stretch; the rest of it follows their pattern.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (engine::RectTransform* rect = RectOf(nodes[i].get())) {
            if (i == 0) bottom_ = rect->anchoredPosition.y;
            if (i == 1) spacing_ = rect->anchoredPosition.y - bottom_;
            if (static_cast<int>(i) < std::max(turnEvery, 1)) across_.push_back(rect->anchoredPosition.x);
        }
    Refresh();
}

void LevelMapUI::Activate(GameStateChange change) {
    // Opened on the stretch that holds the player's level.
    if (change.to == GameState::LevelMap) scroll_ = -1;
    Refresh();
    BaseUI::Activate(change);
}

void LevelMapUI::Refresh() {
    LevelManagerBase* levels = LevelManagerBase::Instance();
    const int current = levels && levels->levelIndex ? levels->CurrentLevelIndex() : 0;
    const int count = static_cast<int>(nodes.size());
    // The path runs from level 1 to a few locked stops above the player's level.
    const int ahead = std::clamp(lockedAhead, 0, std::max(count - 1, 0));
    maxScroll_ = std::max(0, current - (count - 1 - ahead));
    scroll_ = scroll_ < 0 ? maxScroll_ : std::clamp(scroll_, 0.0, maxScroll_);
    // Each stop holds the level whose place on the path is within half a step of the stop's own.
    first_ = static_cast<int>(std::lround(scroll_));
    for (int i = 0; i < count; ++i) {
        engine::Button* node = nodes[static_cast<std::size_t>(i)].get();
        if (!node) continue;
        engine::SceneObject& stop = node->gameObject();
        // Counted wide: the stops above a player at the very last index would pass the int range.
        const long long index = static_cast<long long>(first_) + i;
        if (engine::RectTransform* rect = RectOf(node); rect && spacing_ != 0 && !across_.empty())
            rect->anchoredPosition = {
                across_[static_cast<std::size_t>(index % static_cast<long long>(across_.size()))],
                bottom_ + static_cast<float>(static_cast<double>(index) - scroll_) * spacing_};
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
    if (steps) {
        std::size_t i = 0;
        for (const auto& step : steps->children()) {
            engine::RectTransform* from = i + 1 < nodes.size() ? RectOf(nodes[i].get()) : nullptr;
            engine::RectTransform* to = from ? RectOf(nodes[i + 1].get()) : nullptr;
            if (auto* rect = step->GetComponent<engine::RectTransform>(); rect && to)
                rect->anchoredPosition = (from->anchoredPosition + to->anchoredPosition) * 0.5f;
            ++i;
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

void LevelMapUI::ScrollTo(double scroll) {
    scroll_ = std::clamp(scroll, 0.0, maxScroll_);
    Refresh();
}

void LevelMapUI::OnBeginDrag(const engine::PointerEventData&) {
    StopRoutine(settling_);
    scrollAtPress_ = scroll_;
    dragged_ = false;
}

// The path follows the finger from where it went down: a finger moving up brings the levels
// below into view.
void LevelMapUI::OnDrag(const engine::PointerEventData& data) {
    const float pixelsPerUnit = engine::LocalToScreenPoint(gameObject(), {0, 1}).y -
                                engine::LocalToScreenPoint(gameObject(), {0, 0}).y;
    const float stop = spacing_ * pixelsPerUnit;
    if (stop <= 0) return;
    const float moved = data.position.y - data.pressPosition.y;
    dragged_ = dragged_ || std::abs(moved) > dragThreshold * stop;
    if (dragged_) ScrollTo(scrollAtPress_ - moved / stop);
}

// The click of a press that dragged has been refused by now; the path settles on whole stops.
void LevelMapUI::OnEndDrag(const engine::PointerEventData&) {
    dragged_ = false;
    settling_ = StartRoutine(Settle());
}

engine::Routine LevelMapUI::Settle() {
    const double from = scroll_, to = std::round(scroll_);
    // With less motion the path is on its stops at once.
    for (float t = 0; !MotionSettings::Reduced() && t < settleDuration; t += engine::Time::deltaTime()) {
        ScrollTo(from + (to - from) * (t / settleDuration));
        co_await engine::NextFrame();
    }
    ScrollTo(to);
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
