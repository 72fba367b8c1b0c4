/*
 * Reduces two events to one bar value: a loaded level sets the target and the baseline, and each
 * merge can only raise the best index before the value is written to the shared variable.
 */
#include "feedback/target_progress.h"

#include <algorithm>

#include "board/ball.h"
#include "board/level.h"
#include "flow/level_manager_base.h"
#include "platform/fields.h"

void TargetProgress::Describe(engine::Fields& f) {
    f("progress", progress);
}

void TargetProgress::OnCreate() {
    Subscribe<&TargetProgress::OnLevelLoaded>(LevelManagerBase::LevelLoadedEvent);
    Subscribe<&TargetProgress::OnBallMerged>(Ball::MergedEvent);
}

// Read from the level's own table, so it does not matter whether the board is built yet.
void TargetProgress::OnLevelLoaded(Level* level) {
    if (!level) return;
    target_ = level->info.target;
    startBest_ = 0;
    for (const auto& column : level->info.table)
        for (int index : column.column) startBest_ = std::max(startBest_, index);
    best_ = startBest_;
    Show();
}

void TargetProgress::OnBallMerged(Ball* ball) {
    if (!ball) return;
    best_ = std::max(best_, ball->index);
    Show();
}

void TargetProgress::Show() {
    if (!progress) return;
    // With a start best of 3 and a target of 8, a ball of index 5 gives 2 / 5 = 0.4. A target at
    // or below the start best shows 0, which also keeps the division away from zero.
    const int span = target_ - startBest_;
    progress->SetValue(
        span <= 0
            ? 0.0f
            : std::clamp(static_cast<float>(best_ - startBest_) / static_cast<float>(span), 0.0f, 1.0f));
}
