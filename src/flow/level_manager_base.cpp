#include "flow/level_manager_base.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace {

// Holds an index inside the list; an empty list holds it at 0.
int ClampToList(int index, int count) {
    return std::max(0, std::min(index, count - 1));
}

}  // namespace

void LevelManagerBase::OnCreate() {
    SetCurrentLevelIndex(engine::Prefs::GetInt(LevelIndexKey, 0));
    levelIndexWrapper_ = LevelIndexWrapper{};
}

int LevelManagerBase::CurrentLevelIndex() const {
    return levelIndex->Value();
}

int LevelManagerBase::PlayableIndex(long long index) const {
    if (index < 0) return 0;
    if (index <= MostLevelIndex) return static_cast<int>(index);
    // Made levels never loop: the last index there is plays on.
    if (endless()) return MostLevelIndex;
    // Past the top every index is in the loop, whose positions repeat every `loop` indices.
    const int count = LevelCount();
    if (count <= 0 || loopFromIndex < 0 || loopFromIndex >= count) return MostLevelIndex;
    const long long loop = count - loopFromIndex;
    return static_cast<int>(count + (index - count) % loop);
}

void LevelManagerBase::SetCurrentLevelIndex(int value) {
    SetPlayableIndex(value);
}

void LevelManagerBase::SetPlayableIndex(long long value) {
    const int playable = PlayableIndex(value);
    if (playable != value)
        engine::Log::Warning(fmt::format("The level index ({}) {} cannot be played from; it is now {}",
                                         LevelIndexKey, value, playable));
    levelIndex->SetValue(playable);
    SavePrefs();
}

void LevelManagerBase::SavePrefs() {
    engine::Prefs::SetInt(LevelIndexKey, levelIndex->Value());
}

bool LevelManagerBase::LoadDaily(int) {
    levelLoaded_ = false;
    return false;
}

void LevelManagerBase::KeepStepPastThisLevel() {
    if (dailyInPlay_) return;  // the player's own level is still the one to come back to
    engine::Prefs::SetInt(LevelIndexKey, PlayableIndex(static_cast<long long>(levelIndex->Value()) + 1));
}

void LevelManagerBase::SetLevelIndex(int index) {
    SetCurrentLevelIndex(index);
}

void LevelManagerBase::IncrementLevelIndex() {
    if (dailyInPlay_) return;  // the next level after the daily is the one the player left
    SetPlayableIndex(static_cast<long long>(levelIndex->Value()) + 1);
}

void LevelManagerBase::Previous() {
    SetCurrentLevelIndex(ClampToList(levelIndex->Value() - 1, LevelCount()));
    slider = levelIndex->Value();
}

void LevelManagerBase::Next() {
    SetCurrentLevelIndex(ClampToList(levelIndex->Value() + 1, LevelCount()));
    slider = levelIndex->Value();
}

void LevelManagerBase::OnSliderValueChanged() {
    SetCurrentLevelIndex(ClampToList(slider, LevelCount()));
}

void LevelManagerBase::ClearPrefs() {
    engine::Prefs::DeleteKey(LevelIndexKey);
    levelIndex->SetValue(0);
}

int LevelManagerBase::LevelCount() const {
    return levels ? levels->Count() : 0;
}

int LevelManagerBase::CurrentLevelIndexWrappedWithLoopOffset() {
    return levelIndexWrapper_.Wrap(levelIndex->Value(), loopFromIndex, LevelCount());
}

std::string LevelManagerBase::LevelName() {
    int position = CurrentLevelIndexWrappedWithLoopOffset();
    return levels ? (*levels)[position] : std::string();
}

float LevelManagerBase::LevelTime() const {
    if (!latestLevelInfo_) return 0;
    return static_cast<float>(engine::Time::time()) - latestLevelInfo_->loaded_time;
}

float LevelManagerBase::LevelProgress() const {
    return levelProgress->Value();
}

void LevelManagerBase::LoadLevel() {
    levelLoaded_ = false;
}

int LevelManagerBase::WrapIndex(int indexToWrap) {
    LevelIndexWrapper mapping;
    wrappedIndex_ = mapping.Wrap(indexToWrap, loopFromIndex, LevelCount());
    incrementalIndex_ = mapping.incrementalIndex;
    allLevelsCompleted_ = mapping.allLevelsCompleted;
    if (allLevelsCompleted_) {
        indexSinceCompletedAllLevels_ = mapping.indexSinceCompletedAllLevels;
        newLoopLength_ = mapping.newLoopLength;
    }
    return wrappedIndex_;
}

void LevelManagerBase::OnLevelLoaded(Level* level) {
    LevelLoadedEvent.Raise(level);
    LevelLoadedCallback.Invoke(level);
    levelLoaded_ = true;
}

void LevelManagerBase::Describe(engine::Fields& f) {
    f("levels", levels, engine::kRequired)("levelIndex", levelIndex, engine::kRequired);
    f("levelProgress", levelProgress, engine::kRequired);
    f("loopFromIndex", loopFromIndex)("slider", slider)("LevelLoadedCallback", LevelLoadedCallback);
}
