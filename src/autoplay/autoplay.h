#pragma once
// Autoplay: a bot that plays like a person with perfect timing, through the same pointer a
// person uses. It is an input source: at the start of each frame it looks at the game and
// decides whether the finger goes down.
//   - In the main menu it taps the middle of the main-menu tap area, where it is laid out.
//   - In gameplay it picks, for each new ball, a row worth hitting (one whose front ball has the
//     ball's value, preferring a merge that goes on into a chain), and taps on the frame whose
//     hop height is nearest that row. With no match anywhere it shoots over the board for a new
//     ball.
//   - On level complete it presses the next-level button where the screen shows it, and on a lost
//     level the retry button.
// With a tap spread it plays like a person instead: it picks the same row, but its finger lands
// a little early or late around the ideal moment, off by a draw from a normal distribution of
// that width (seconds), so it misses as people do. The draws follow its own seed.
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "flow/game_state.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/ref.h"

class LevelCompleteUI;
class LevelFailedUI;
class Spawner;
namespace FSM {
class IdleState;
class PlayerController;
}  // namespace FSM

class Autoplay final : public engine::InputSource {
public:
    struct LevelResult {
        std::string name;
        int shots = 0;
        std::uint64_t frames = 0;  // from the level's load to its completion
    };

    // How a finger lands: spreadSeconds 0 taps on the ideal frame every time.
    struct Timing {
        float spreadSeconds = 0;
        std::uint32_t seed = 1;
    };
    // What the shots of the level being played looked like so far.
    struct ShotStats {
        int shots = 0;
        int chains = 0;  // shots whose merges went on into at least a second merge
        float windowSecondsSum =
            0;  // summed over the shots aimed at a row: how long a tap would still hit it
        int windowShots = 0;
    };

    Autoplay();
    explicit Autoplay(Timing timing);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Poll(std::uint64_t frame, engine::PointerState& state) override;

    // The most recent levels completed, at most kKeptLevels of them, so that a run of a million
    // levels keeps its memory; completedCount() counts them all.
    static constexpr std::size_t kKeptLevels = 1000;
    const std::deque<LevelResult>& completed() const { return completed_; }
    std::uint64_t completedCount() const { return completedCount_; }
    const ShotStats& levelStats() const { return stats_; }

    // The value index of each row's front ball (the one nearest the player, which a shot at that
    // row's height strikes) into `front`: index r is row r, -1 where the row is empty.
    static void FrontValues(const Spawner& board, std::vector<int>& front, std::vector<int>& frontColumn);
    // The row to aim at for a ball of `value`, or -1 to shoot over the board.
    int ChooseRow(const Spawner& board, int value);

private:
    void Press(engine::PointerState& state, engine::Vec2 at);
    void OnStateChanged(GameStateChange change);
    void OnShot();
    void OnMerge() { ++mergesSinceShot_; }
    // When a person would tap for `row` (-1: over the board): frames from now, and the width in
    // seconds of the moment a tap still hits the row (0 over the board).
    void PlanTap(const FSM::IdleState& idle, int row, float clearHeight, float frameSeconds);
    // Whether a tap after `updates` more frames would hit `row`.
    static bool RowHitAfter(const FSM::IdleState& idle, int row, int updates, float frameSeconds);
    // Adds one shot's hitting window: `before` frames already gone, then the frames from `at` on.
    void CountWindow(const FSM::IdleState& idle, int row, int at, int before, float frameSeconds);
    void PlayGameplay(engine::PointerState& state);
    void PressNextLevel(engine::PointerState& state);
    void PressRetry(engine::PointerState& state);

    engine::Connections subscriptions_;
    bool releaseNext_ = false;
    std::uint64_t frame_ = 0;
    std::uint64_t levelStartFrame_ = 0;
    std::uint64_t lastMenuTapFrame_ = 0;
    std::uint64_t levelCompleteFrame_ = 0;
    bool nextLevelRequested_ = false;
    bool retryRequested_ = false;
    float lastLoadTime_ = -1;
    int shots_ = 0;
    Timing timing_;
    std::mt19937 fingerRandom_;
    std::int64_t plannedTapFrame_ = -1;  // the model's next tap while the ball hops, -1 for none
    int mergesSinceShot_ = 0;
    int rowInSight_ = -1, framesInRow_ = 0;  // the perfect bot's aim and how long the ball has been there
    ShotStats stats_;
    std::deque<LevelResult> completed_;
    std::uint64_t completedCount_ = 0;
    std::vector<int> front_, frontColumn_;  // reused every frame, so the bot costs the heap nothing
    engine::Ref<FSM::PlayerController> player_;
    engine::Ref<LevelCompleteUI> levelComplete_;  // looked up once a scene, not on every frame it shows
    engine::Ref<LevelFailedUI> levelFailed_;
};
