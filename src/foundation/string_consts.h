#pragma once
// StringConsts: every key the game keeps in the preference store, in one table, so that a key is
// spelled once. Some are reserved for features that store nothing yet.
#include "platform/strings.h"

struct StringConsts {
    static constexpr const char* LevelIndex = "LevelIndex";  // the ever-growing level index
    static constexpr const char* VibroEnabled = "VibroEnabled";
    static constexpr const char* CollectablesCount = "CollectablesCount";  // the coin total
    static constexpr const char* SoundsEnabledKey = "SoundsEnabledKey";
    static constexpr const char* MusicEnabledKey = "MusicEnabledKey";
    static constexpr const char* ReducedMotionKey = "ReducedMotionKey";
    static constexpr const char* LargerTextKey = "LargerTextKey";
    static constexpr const char* LanguageKey = engine::Strings::kPreferenceKey;
    static constexpr const char* TutorialComplete = "TutorialComplete";
    static constexpr const char* SessionScoreKey = "SessionScoreKey";
    static constexpr const char* BestScore = "BestScore";
    static constexpr const char* ShopProposalCooldown = "ShopProposalCooldown";
};
