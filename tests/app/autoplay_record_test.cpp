// The bot's record of completed levels over a long run: every level counted, only the latest
// kept, so that memory stays flat however many levels it plays.
#include <gtest/gtest.h>

#include "autoplay/autoplay.h"
#include "flow/game_state_manager_base.h"

namespace {

TEST(AutoplayRecord, CountsEveryLevelAndKeepsOnlyTheLatest) {
    Autoplay bot;
    const std::size_t levels = Autoplay::kKeptLevels * 3 + 7;
    for (std::size_t i = 0; i < levels; ++i) {
        engine::PointerState pointer;
        bot.Poll(i * 10, pointer);
        GameStateManagerBase::GameStateChangedEvent.Raise({GameState::Gameplay, GameState::LevelComplete});
        GameStateManagerBase::GameStateChangedEvent.Raise({GameState::LevelComplete, GameState::Gameplay});
    }
    EXPECT_EQ(bot.completedCount(), levels);
    EXPECT_EQ(bot.completed().size(), Autoplay::kKeptLevels);
}

}  // namespace
