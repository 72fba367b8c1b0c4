#pragma once
// The shipped game as a test fixture: booted through the app's own `Game` on a scratch folder of
// the test's own (see support/game_under_test.h), played with scripted taps, and read the way a
// player reads it: which screen is up, what its texts say, what was saved.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/prefs.h"
#include "support/game_under_test.h"

namespace test_support {

class GameJourney : public ::testing::Test, public GameUnderTest {
protected:
    GameJourney() : GameUnderTest(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    using GameUnderTest::Run;  // frames of the game, not the test framework's own Run()
    void TearDown() override { Shutdown(); }

    // The preference file as it stands on disk.
    nlohmann::json Saved() {
        EXPECT_TRUE(engine::Prefs::Flush());
        std::ifstream in(dir_ / "data" / "prefs.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
};

}  // namespace test_support
