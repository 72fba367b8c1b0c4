/*
 * Keeps the player's level index and decides which level is on the board. Writes to the index pass
 * through SetPlayableIndex, which corrects the value, ends a replay, updates the shared variable
 * and saves it; ClearPrefs and KeepStepPastThisLevel go round it on purpose. A replay is an
 * overlay in replaying_ that changes what PlayedLevelIndex answers while the player's index stays
 * put. Loading itself is left to a derived class, which finishes by calling OnLevelLoaded.
 */
#include "flow/level_manager_base.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace {

// Holds an index inside the list; an empty list holds it at 0.
int ClampToList(int index, int count) {
    // The order matters for an empty list: min gives at most -1 and max then lifts it to 0, while
    // the reverse nesting would return -1.
    return std::max(0, std::min(index, count - 1));
}

}  // namespace

void LevelManagerBase::OnCreate() {
    // Going through the setter means an unplayable stored value is corrected and saved back at
    // once.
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
    // With no usable loop there is nothing to step back by, and the modulo below needs a positive
    // length.
    if (count <= 0 || loopFromIndex < 0 || loopFromIndex >= count) return MostLevelIndex;
    const long long loop = count - loopFromIndex;
    // With 10 levels looping from 6 the loop is 4 long, so index 2147483647 becomes 10 +
    // 2147483637 % 4 = 11, which falls on the same list position.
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
    replaying_ = -1;
    // The variable is written first because SavePrefs and ShowPlayedLevel both read it back.
    levelIndex->SetValue(playable);
    SavePrefs();
    ShowPlayedLevel();
}

void LevelManagerBase::ShowPlayedLevel() {
    if (playedLevelIndex) playedLevelIndex->SetValue(PlayedLevelIndex());
}

int LevelManagerBase::PlayedLevelIndex() const {
    return replaying_ >= 0 ? replaying_ : levelIndex->Value();
}

bool LevelManagerBase::ReplayLevel(int index) {
    if (index < 0 || index > levelIndex->Value()) return false;
    // The current level is stored as -1, not as a replay, so winning it still advances the player.
    replaying_ = index == levelIndex->Value() ? -1 : index;
    ShowPlayedLevel();
    return true;
}

bool LevelManagerBase::EndReplay() {
    const bool was = Replaying();
    replaying_ = -1;
    ShowPlayedLevel();
    return was;
}

void LevelManagerBase::SavePrefs() {
    engine::Prefs::SetInt(LevelIndexKey, levelIndex->Value());
}

bool LevelManagerBase::LoadDaily(int) {
    levelLoaded_ = false;
    return false;
}

void LevelManagerBase::KeepStepPastThisLevel() {
    // A replayed level is behind the player, and the day's challenge is beside their road: neither
    // win takes them anywhere new.
    if (Replaying() || dailyInPlay_) return;
    // With the variable at 4 this stores 5, so a game closed on the win screen resumes at 5. The
    // sum is made in long long so that it cannot overflow.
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
    // An index beyond the list comes back into it: 25 with 10 levels goes to 9.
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
    replaying_ = -1;
    engine::Prefs::DeleteKey(LevelIndexKey);
    // Set directly, since SetCurrentLevelIndex would store the deleted key again.
    levelIndex->SetValue(0);
    ShowPlayedLevel();
}

int LevelManagerBase::LevelCount() const {
    return levels ? levels->Count() : 0;
}

int LevelManagerBase::CurrentLevelIndexWrappedWithLoopOffset() {
    return levelIndexWrapper_.Wrap(PlayedLevelIndex(), loopFromIndex, LevelCount());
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
    // A local mapping leaves levelIndexWrapper_ describing the played level, whatever index is
    // asked about here.
    LevelIndexWrapper mapping;
    wrappedIndex_ = mapping.Wrap(indexToWrap, loopFromIndex, LevelCount());
    incrementalIndex_ = mapping.incrementalIndex;
    allLevelsCompleted_ = mapping.allLevelsCompleted;
    // On the first pass the two loop fields keep what an earlier call left in them.
    if (allLevelsCompleted_) {
        indexSinceCompletedAllLevels_ = mapping.indexSinceCompletedAllLevels;
        newLoopLength_ = mapping.newLoopLength;
    }
    return wrappedIndex_;
}

void LevelManagerBase::OnLevelLoaded(Level* level) {
    LevelLoadedEvent.Raise(level);
    LevelLoadedCallback.Invoke(level);
    // Raised last, so LevelLoaded still reads false inside the listeners and the callback.
    levelLoaded_ = true;
}

void LevelManagerBase::Describe(engine::Fields& f) {
    f("levels", levels, engine::kRequired)("levelIndex", levelIndex, engine::kRequired);
    // levelProgress, like levelIndex, is dereferenced without a null test, hence required;
    // playedLevelIndex is tested in ShowPlayedLevel and may stay empty.
    f("levelProgress", levelProgress, engine::kRequired)("playedLevelIndex", playedLevelIndex);
    f("loopFromIndex", loopFromIndex)("slider", slider)("LevelLoadedCallback", LevelLoadedCallback);
}
