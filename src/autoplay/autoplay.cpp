#include "autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
#include "screens/level_failed_ui.h"

namespace {

// A shot at height y strikes the row nearest y; within this of the row's centre it is clean.
constexpr float kAimTolerance = 0.3f;
// Over the top ball with room for the swept sphere and the ball's radius.
constexpr float kClearOfBoard = 0.9f;
// A person looks at the level-complete screen for a moment before moving on.
constexpr std::uint64_t kNextLevelDelayFrames = 30;
// How long to wait before tapping the menu again if the first tap did not start the game.
constexpr std::uint64_t kMenuRetryFrames = 20;
// A shot at height y strikes the row nearest y: within half a row of the row's centre.
constexpr float kRowHalfHeight = 0.5f;
// How far ahead a person sees the moment coming, in spreads: an early finger can land this early.
constexpr float kLeadSpreads = 2.5f;
constexpr int kMostLookAheadFrames = 240;

// A standard normal draw built from the generator's own integers, so a seed gives the same
// fingers on every standard library.
float StandardNormal(std::mt19937& random) {
    constexpr float kTwoPi = 6.28318530718f;
    const float u1 = (static_cast<float>(random() >> 8) + 1.0f) / 16777217.0f;
    const float u2 = static_cast<float>(random() >> 8) / 16777216.0f;
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(kTwoPi * u2);
}

}  // namespace

Autoplay::Autoplay() : Autoplay(Timing{}) {}

Autoplay::Autoplay(Timing timing) : timing_(timing), fingerRandom_(timing.seed) {
    subscriptions_.Add(GameStateManagerBase::GameStateChangedEvent.Connect<&Autoplay::OnStateChanged>(this));
    subscriptions_.Add(FSM::PlayerController::PlayerShotEvent.Connect<&Autoplay::OnShot>(this));
    subscriptions_.Add(Spawner::MergeEvent.Connect<&Autoplay::OnMerge>(this));
}

void Autoplay::OnShot() {
    if (mergesSinceShot_ >= 2) ++stats_.chains;
    mergesSinceShot_ = 0;
    ++shots_;
    ++stats_.shots;
}

Autoplay::~Autoplay() = default;

void Autoplay::OnStateChanged(GameStateChange change) {
    if (change.to == GameState::LevelFailed) retryRequested_ = false;
    if (!change.Won()) return;
    if (mergesSinceShot_ >= 2) ++stats_.chains;  // the winning shot's chain
    mergesSinceShot_ = 0;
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

bool Autoplay::RowHitAfter(const FSM::IdleState& idle, int row, int updates, float frameSeconds) {
    return std::fabs(idle.HeightAfter(updates, frameSeconds) - static_cast<float>(row)) < kRowHalfHeight;
}

void Autoplay::CountWindow(const FSM::IdleState& idle, int row, int at, int before, float frameSeconds) {
    int frames = before;
    for (int k = at; k < at + kMostLookAheadFrames && RowHitAfter(idle, row, k, frameSeconds); ++k) ++frames;
    stats_.windowSecondsSum += static_cast<float>(frames) * frameSeconds;
    ++stats_.windowShots;
}

void Autoplay::PlanTap(const FSM::IdleState& idle, int row, float clearHeight, float frameSeconds) {
    // The ideal moment is the frame the perfect bot would tap on, looked for far enough ahead
    // that an early finger can still land before it.
    const float spreadFrames = timing_.spreadSeconds / frameSeconds;
    const int lead =
        std::min(kMostLookAheadFrames / 2, static_cast<int>(std::ceil(kLeadSpreads * spreadFrames)));
    const float target = static_cast<float>(row);
    auto ideal = [&](int k) {
        const float here = idle.HeightAfter(k, frameSeconds);
        if (row < 0) return here >= clearHeight;
        const float there = idle.HeightAfter(k + 1, frameSeconds);
        return std::fabs(here - target) < kAimTolerance &&
               std::fabs(here - target) <= std::fabs(there - target);
    };
    int best = lead;
    while (best < kMostLookAheadFrames && !ideal(best)) ++best;
    if (row >= 0) {
        int before = 0;
        for (int k = best - 1; k >= 0 && RowHitAfter(idle, row, k, frameSeconds); --k) ++before;
        CountWindow(idle, row, best, before, frameSeconds);
    }
    const int off = static_cast<int>(std::lround(StandardNormal(fingerRandom_) * spreadFrames));
    plannedTapFrame_ = static_cast<std::int64_t>(frame_) + best + std::clamp(off, -lead, lead);
}

void Autoplay::PlayGameplay(engine::PointerState& state) {
    engine::Scene* scene = engine::Scene::Current();
    Spawner* board = Spawner::Instance();
    // Looked up once: the scene keeps its one player for the whole game.
    if (!player_ && scene) player_ = scene->FindFirstActive<FSM::PlayerController>();
    FSM::PlayerController* player = player_.get();
    const bool ready = board && player && player->isActiveAndEnabled() && player->ball() &&
                       player->idleState && player->currentState == player->idleState && board->IsSettled();
    if (!ready) {
        plannedTapFrame_ = -1;
        rowInSight_ = -1;
        return;
    }

    const FSM::IdleState& idle = *player->idleState;
    const float frameSeconds = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 60.0f;
    const float clearHeight = static_cast<float>(board->GetMaxHeight()) + kClearOfBoard;
    if (timing_.spreadSeconds > 0) {
        if (plannedTapFrame_ < 0)
            PlanTap(idle, ChooseRow(*board, player->ball()->index), clearHeight, frameSeconds);
        if (static_cast<std::int64_t>(frame_) >= plannedTapFrame_) {
            plannedTapFrame_ = -1;
            Press(state, engine::Input::screenSize() * 0.5f);
        }
        return;
    }
    const float now = idle.HeightAfter(0, frameSeconds);
    const float next = idle.HeightAfter(1, frameSeconds);
    const int row = ChooseRow(*board, player->ball()->index);
    bool tap;
    if (row < 0) {
        tap = now >= clearHeight;
    } else {
        const float target = static_cast<float>(row);
        tap = std::fabs(now - target) < kAimTolerance && std::fabs(now - target) <= std::fabs(next - target);
    }
    // The frames the ball has been at the row's height so far, for the width of the window.
    const bool inRow = row >= 0 && row == rowInSight_ && RowHitAfter(idle, row, 0, frameSeconds);
    framesInRow_ = inRow ? framesInRow_ + 1 : 0;
    rowInSight_ = row;
    if (!tap) return;
    if (row >= 0) CountWindow(idle, row, 1, framesInRow_, frameSeconds);
    Press(state, engine::Input::screenSize() * 0.5f);
}

namespace {

// A screen's button as the bot reaches it: at `tap`, once a tap there would reach the button (the
// screen fades in first); with no screen or button in the scene, `clicked` is raised instead, as
// the button would. False while there is nothing to press yet.
template <class Screen>
bool PressScreenButton(engine::Ref<Screen>& screenRef, engine::Ref<engine::Button> Screen::*button,
                       engine::Event<>& clicked, std::optional<engine::Vec2> (*tapPoint)(const Screen&),
                       std::optional<engine::Vec2>& tap) {
    tap.reset();
    engine::Scene* scene = engine::Scene::Current();
    // Looked up once a scene, not on every frame the screen shows.
    if (scene && (!screenRef || screenRef->gameObject().scene() != scene))
        screenRef = scene->FindFirst<Screen>();
    Screen* screen = scene ? screenRef.get() : nullptr;
    if (!screen || !(screen->*button)) {
        clicked.Raise();
        return true;
    }
    tap = tapPoint(*screen);
    return tap.has_value();
}

std::optional<engine::Vec2> RetryTapPoint(const LevelFailedUI& screen) {
    engine::Button* button = screen.retryButton.get();
    engine::Scene* scene = screen.gameObject().scene();
    auto* rect = button->isActiveAndEnabled() ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (!scene || !rect) return std::nullopt;
    const engine::Vec2 at = rect->screenRect().center();
    engine::SceneObject* hit = engine::EventSystem::Of(*scene).Raycast(at);
    if (!hit || !hit->transform().IsChildOf(button->transform())) return std::nullopt;
    return at;
}

}  // namespace

void Autoplay::PressNextLevel(engine::PointerState& state) {
    std::optional<engine::Vec2> at;
    nextLevelRequested_ = PressScreenButton<LevelCompleteUI>(
        levelComplete_, &LevelCompleteUI::nextLevelButton, LevelCompleteUIEvents::NextLevelButtonClickedEvent,
        [](const LevelCompleteUI& screen) { return screen.NextLevelTapPoint(); }, at);
    if (at) Press(state, *at);
}

void Autoplay::PressRetry(engine::PointerState& state) {
    std::optional<engine::Vec2> at;
    retryRequested_ =
        PressScreenButton<LevelFailedUI>(levelFailed_, &LevelFailedUI::retryButton,
                                         LevelFailedUIEvents::RetryButtonClickedEvent, RetryTapPoint, at);
    if (at) Press(state, *at);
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
            stats_ = {};
            mergesSinceShot_ = 0;
            plannedTapFrame_ = -1;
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
        case GameState::LevelFailed:
            if (!retryRequested_) PressRetry(state);
            return;
        default:
            return;
    }
}
