// A run that opens its window first (as the web page does, to show the backdrop before the game is
// built) has no game until it is built, and once started plays the same menu as any run.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/windowed.h"
#include "flow/game_state_manager_base.h"
#include "platform/sdl/window.h"
#include "support/temp_dir.h"

TEST(WindowFirstRun, HasNoGameUntilBuiltAndOnceStartedDrawsTheMenu) {
    if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    const test_support::TempDir dir("window-first");
    AppOptions options;
    options.dataDir = (dir / "data").string();
    options.windowWidth = 270;
    options.windowHeight = 480;
    options.seed = 1;
    WindowedRun run(options, WindowedRun::WindowFirst{});
    EXPECT_FALSE(run.started());
    EXPECT_EQ(GameStateManagerBase::Instance(), nullptr);
    run.BuildGame();
    EXPECT_FALSE(run.started());
    ASSERT_NE(GameStateManagerBase::Instance(), nullptr);
    run.Start();
    ASSERT_TRUE(run.started());
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(run.Frame());
    EXPECT_EQ(GameStateManagerBase::Instance()->GameState(), GameState::MainMenu);
}
