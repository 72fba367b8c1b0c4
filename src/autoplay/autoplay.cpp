#include "autoplay/autoplay.h"

#include <algorithm>
#include <cmath>

#include "board/ball.h"
#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "flow/main_menu_tap.h"
#include "flow/screen_button_events.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "player/idle_state.h"
#include "player/player_controller.h"
#include "screens/level_complete_ui.h"

namespace {

// A shot at height y strikes the row nearest y; within this of the row's centre it is clean.
constexpr float kAimTolerance = 0.3f;
// Over the top ball with room for the swept sphere and the ball's radius.
constexpr float kClearOfBoard = 0.9f;
// A person looks at the level-complete screen for a moment before moving on.
constexpr std::uint64_t kNextLevelDelayFrames = 30;
// How long to wait before tapping the menu again if the first tap did not start the game.
constexpr std::uint64_t kMenuRetryFrames = 20;

}  // namespace

Autoplay::Autoplay() {
    subscriptions_.Add(GameStateManagerBase::GameStateChangedEvent.Connect<&Autoplay::OnStateChanged>(this));
    subscriptions_.Add(FSM::PlayerController::PlayerShotEvent.Connect<&Autoplay::OnShot>(this));
}

Autoplay::~Autoplay() = default;

void Autoplay::OnStateChanged(GameStateChange change) {
    if (change.to != GameState::LevelComplete || change.from == GameState::LevelComplete) return;
    LevelResult result;
    if (LevelManagerBase* levels = LevelManagerBase::Instance())
        if (const auto& info = levels->latestLevelInfo()) result.name = info->level_name;
    result.shots = shots_;
    result.frames = frame_ - levelStartFrame_;
    completed_.push_back(std::move(result));
    if (completed_.size() > kKeptLevels) completed_.pop_front();
    ++completedCount_;
    levelCompleteFrame_ = frame_;
    nextLevelRequested_ = false;
}

void Autoplay::Press(engine::PointerState& state, engine::Vec2 at) {
    state.position = at;
    state.down = true;
    state.held = true;
    releaseNext_ = true;
}

void Autoplay::FrontValues(const Spawner& board, std::vector<int>& front, std::vector<int>& frontColumn) {
    front.clear();
    frontColumn.clear();
    for (const engine::Ref<Ball>& ball : board.balls) {
        if (!ball || !ball->gameObject().activeInHierarchy()) continue;
        engine::Vec2i cell = ball->Position();
        if (cell.y < 0) continue;
        auto row = static_cast<std::size_t>(cell.y);
        if (row >= front.size()) {
            front.resize(row + 1, -1);
            frontColumn.resize(row + 1, 0);
        }
        if (front[row] < 0 || cell.x < frontColumn[row]) {
            front[row] = ball->index;
            frontColumn[row] = cell.x;
        }
    }
}

int Autoplay::ChooseRow(const Spawner& board, int value) {
    // A merge that leaves the raised ball next to its new value goes on into a chain; among equal
    // choices the lower row, whose merges pull the board down.
    FrontValues(board, front_, frontColumn_);
    int best = -1, bestScore = -1;
    for (std::size_t row = 0; row < front_.size(); ++row) {
        if (front_[row] != value) continue;
        int score = 1;
        const int raised = (value + 1) % 11;
        for (const engine::Ref<Ball>& ball : board.balls) {
            if (!ball || ball->Position().y != static_cast<int>(row) || ball->index != value) continue;
            for (Neighbour n : {Neighbour::Upper, Neighbour::Lower, Neighbour::Next, Neighbour::Previous})
                if (Ball* other = ball->GetNeighbour(n); other && other->index == raised) score = 10;
            break;  // the front ball of the row is the first of its row in spawn order only by chance
        }
        if (score > bestScore) {
            best = static_cast<int>(row);
            bestScore = score;
        }
    }
    return best;
}

void Autoplay::PlayGameplay(engine::PointerState& state) {
    engine::Scene* scene = engine::Scene::Current();
    Spawner* board = Spawner::Instance();
    // Looked up once: the scene keeps its one player for the whole game.
    if (!player_ && scene) player_ = scene->FindFirstActive<FSM::PlayerController>();
    FSM::PlayerController* player = player_.get();
    if (!board || !player || !player->isActiveAndEnabled() || !player->ball()) return;
    if (player->currentState != player->idleState || !player->idleState) return;
    if (!board->IsSettled()) return;

    const FSM::IdleState& idle = *player->idleState;
    const float frameSeconds = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 60.0f;
    const float now = idle.HeightAfter(0, frameSeconds);
    const float next = idle.HeightAfter(1, frameSeconds);
    const int row = ChooseRow(*board, player->ball()->index);
    bool tap;
    if (row < 0) {
        tap = now >= static_cast<float>(board->GetMaxHeight()) + kClearOfBoard;
    } else {
        const float target = static_cast<float>(row);
        tap = std::fabs(now - target) < kAimTolerance && std::fabs(now - target) <= std::fabs(next - target);
    }
    if (tap) Press(state, engine::Input::screenSize() * 0.5f);
}

void Autoplay::PressNextLevel(engine::PointerState& state) {
    // The real button where the screen shows it, once a tap there would reach it (the screen
    // fades in first). A scene without the level-complete screen gets what the button would say.
    engine::Scene* scene = engine::Scene::Current();
    if (scene && (!levelComplete_ || levelComplete_->gameObject().scene() != scene))
        levelComplete_ = scene->FindFirst<LevelCompleteUI>();
    LevelCompleteUI* screen = scene ? levelComplete_.get() : nullptr;
    if (!screen || !screen->nextLevelButton) {
        nextLevelRequested_ = true;
        LevelCompleteUIEvents::NextLevelButtonClickedEvent.Raise();
        return;
    }
    engine::Button& button = *screen->nextLevelButton;
    auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect || !button.isActiveAndEnabled()) return;
    const engine::Vec2 at = rect->screenRect().center();
    engine::SceneObject* hit = engine::EventSystem::Of(*scene).Raycast(at);
    if (!hit || !hit->transform().IsChildOf(button.transform())) return;
    nextLevelRequested_ = true;
    Press(state, at);
}

void Autoplay::Poll(std::uint64_t frame, engine::PointerState& state) {
    frame_ = frame;
    if (releaseNext_) {
        state.up = true;
        state.held = false;
        releaseNext_ = false;
        return;
    }
    if (LevelManagerBase* levels = LevelManagerBase::Instance()) {
        if (const auto& info = levels->latestLevelInfo(); info && info->loaded_time != lastLoadTime_) {
            lastLoadTime_ = info->loaded_time;
            levelStartFrame_ = frame;
            shots_ = 0;
        }
    }
    GameStateManagerBase* game = GameStateManagerBase::Instance();
    if (!game) return;

    switch (game->GameState()) {
        case GameState::MainMenu: {
            engine::Scene* scene = engine::Scene::Current();
            MainMenuTap* tapArea = scene ? scene->FindFirstActive<MainMenuTap>() : nullptr;
            if (!tapArea || frame < lastMenuTapFrame_ + kMenuRetryFrames) return;
            auto* rect = tapArea->GetComponent<engine::RectTransform>();
            if (!rect) return;
            lastMenuTapFrame_ = frame;
            Press(state, rect->screenRect().center());
            return;
        }
        case GameState::Gameplay:
            PlayGameplay(state);
            return;
        case GameState::LevelComplete:
            if (!nextLevelRequested_ && frame >= levelCompleteFrame_ + kNextLevelDelayFrames)
                PressNextLevel(state);
            return;
        default:
            return;
    }
}
