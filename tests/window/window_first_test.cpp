// A run that opens its window first (as the web page does, to show the backdrop before the game is
// built) has no game until it is built, a step at a time, and once started plays the same menu as
// any run. Its renderer, there before the scene, makes every program the frames draw with before
// the first of them.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/options.h"
#include "app/windowed.h"
#include "flow/game_state_manager_base.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/renderer.h"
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
    EXPECT_FALSE(run.BuildGame({})) << "the first call readies the game";
    EXPECT_EQ(GameStateManagerBase::Instance(), nullptr) << "and leaves its scene empty";
    engine::Renderer& renderer = run.game().scene().Service<engine::Renderer>();
    renderer.StartPrograms();
    while (!renderer.BuildProgramsAStep()) {
    }
    const int made = engine::GlProgram::Links();
    int calls = 1;
    while (!run.BuildGame({})) ++calls;
    EXPECT_GT(calls, 20) << "a call with no time to spare takes one step";
    EXPECT_FALSE(run.started());
    ASSERT_NE(GameStateManagerBase::Instance(), nullptr);
    run.Start();
    ASSERT_TRUE(run.started());
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(run.Frame());
    EXPECT_EQ(GameStateManagerBase::Instance()->GameState(), GameState::MainMenu);
    EXPECT_EQ(engine::GlProgram::Links(), made) << "a frame made a program the renderer did not start";
}
