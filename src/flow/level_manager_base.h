#pragma once
// LevelManagerBase: loads level templates by the ever-growing level index, which is kept in a
// shared variable and in the preference store under "LevelIndex". The first pass plays every
// level once; after that play loops over the tail of the list from loopFromIndex.
#include <memory>
#include <optional>
#include <string>

#include "board/level.h"
#include "flow/level_index_wrapper.h"
#include "flow/level_info.h"
#include "flow/levels.h"
#include "foundation/level_loaded_event.h"
#include "foundation/manager.h"
#include "foundation/shared_variables.h"
#include "foundation/string_consts.h"
#include "platform/bound_event.h"
#include "platform/event.h"

class LevelManagerBase : public Pavoran::Manager::Manager<LevelManagerBase> {
public:
    static constexpr const char* TypeName = "LevelManagerBase";
    static constexpr const char* LevelIndexKey = StringConsts::LevelIndex;

    // Raised at the end of every completed load with the new level's root component. Its
    // listeners run in the order LevelLoadOrder gives them.
    static inline engine::Event<Level*>& LevelLoadedEvent = LevelLoadEvents::LevelLoadedEvent;
    // Offered to listeners; nothing raises it.
    static inline engine::Event<> OnBeforeLevelLoadEvent;

    std::shared_ptr<Levels> levels;
    std::shared_ptr<IntVariable> levelIndex;
    std::shared_ptr<FloatVariable> levelProgress;
    // Follows PlayedLevelIndex, for the screens that name the level on the board; optional.
    std::shared_ptr<IntVariable> playedLevelIndex;
    int loopFromIndex = 0;
    int slider = 0;  // the level picked with the editor's slider
    engine::BoundEvent<Level*> LevelLoadedCallback;

    engine::SceneObject* CurrentLevelObject() const { return currentLevelObject_.get(); }
    // True while the level in play is the day's challenge rather than the level index's: winning
    // it steps the index nowhere, and the next load goes back to the player's own level.
    bool DailyInPlay() const { return dailyInPlay_; }
    // False while a load runs and after one that failed.
    bool LevelLoaded() const { return levelLoaded_; }
    const std::optional<LevelInfo>& latestLevelInfo() const { return latestLevelInfo_; }
    const LevelIndexWrapper& levelIndexWrapper() const { return levelIndexWrapper_; }

    // The largest index kept: one more level still counts (LevelInfo.level_count) without overflow.
    static constexpr int MostLevelIndex = 2147483647 - 1;

    int CurrentLevelIndex() const;
    // Writes the variable, then saves it. A value no level can be played from (below 0) starts
    // again from the first level, and one past MostLevelIndex steps back by whole loops to the
    // same list position; either is reported.
    void SetCurrentLevelIndex(int value);
    void SavePrefs();
    void SetLevelIndex(int index);
    void IncrementLevelIndex();
    // Stores the index past the level in play (as IncrementLevelIndex would make it) and leaves the
    // variable alone: the won level's screen still shows it, and the next level's step then
    // changes nothing stored.
    void KeepStepPastThisLevel();
    // The level on the board: the one replayed from the map, else the player's own. A replay
    // never moves the player's progress, which only grows.
    int PlayedLevelIndex() const;
    bool Replaying() const { return replaying_ >= 0; }
    // Plays again a level already reached (0 to the current index); the next load brings it.
    // Asking for the current level is ordinary play. False, and nothing changed, for a level
    // not reached yet.
    bool ReplayLevel(int index);
    // Back to the player's progress; true when a replay was on.
    bool EndReplay();
    // One level back or on, never leaving the list.
    void Previous();
    void Next();
    void OnSliderValueChanged();
    // Forgets the stored index; the variable goes to 0 without storing it.
    void ClearPrefs();
    int LevelCount() const;
    int max() const { return LevelCount() - 1; }
    // The list position of the played index; every call updates levelIndexWrapper.
    int CurrentLevelIndexWrappedWithLoopOffset();
    std::string LevelName();  // extension included
    std::string level() { return LevelName(); }
    float LevelTime() const;  // seconds since the last load, 0 before the first
    float LevelProgress() const;

    virtual void LoadLevel();
    // Loads made level `number` as the day's challenge; the base makes no levels and refuses.
    virtual bool LoadDaily(int number);
    // The same mapping as levelIndexWrapper's, kept in the manager's own copies.
    virtual int WrapIndex(int indexToWrap);
    // Announces a completed load: LevelLoadedEvent, then the editor's LevelLoadedCallback.
    void OnLevelLoaded(Level* level);

    void Describe(engine::Fields& f) override;

protected:
    LevelManagerBase() = default;
    void OnCreate() override;
    // True when levels past the list are made rather than looped over.
    virtual bool endless() const { return false; }
    // `index` as an index that maps onto a level, see SetCurrentLevelIndex.
    int PlayableIndex(long long index) const;
    void SetPlayableIndex(long long value);

    engine::Ref<engine::SceneObject> currentLevelObject_;
    bool levelLoaded_ = false;
    bool dailyInPlay_ = false;
    std::optional<LevelInfo> latestLevelInfo_;
    LevelIndexWrapper levelIndexWrapper_;

    // The manager's own copies of the last WrapIndex.
    int incrementalIndex_ = 0;
    bool allLevelsCompleted_ = false;
    int indexSinceCompletedAllLevels_ = 0;
    int newLoopLength_ = 0;
    int wrappedIndex_ = 0;
    int replaying_ = -1;  // the replayed level's index, -1 in ordinary play
    void ShowPlayedLevel();
};
