// Every shader program is made in the game's first frame, and readied there for every way a frame
// draws with it: no later frame compiles one or makes the driver compile a variant of one, in the
// menu, in play, in the settings or on a won level (a compile is a stall of tens of milliseconds
// under a software driver, and of thousands of allocations).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/sdl/draw_states.h"
#include "platform/sdl/gl_program.h"
#include "platform/sdl/window.h"
#include "support/steady_window.h"

namespace {

using test_support::SteadyState;
using test_support::SteadyWindow;

TEST(ProgramLinks, NoFrameAfterTheFirstLinksAProgram) {
    if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    engine::Log::SetConsoleEnabled(false);
    engine::Window window({540, 960}, "mergeshot program links test");
    for (SteadyState state :
         {SteadyState::Menu, SteadyState::Play, SteadyState::Settings, SteadyState::LevelComplete}) {
        SCOPED_TRACE(test_support::NameOf(state));
        SteadyWindow game(window, state, "links");
        ASSERT_TRUE(game.reached()) << game.whyNot();
        const int made = engine::GlProgram::Links();
        EXPECT_GT(made, 0) << "the game draws with programs of its own";
        game.Frames(120);
        EXPECT_EQ(engine::GlProgram::Links(), made);
    }
}

// The warm-up readies every way a frame draws, at the end of the first frame or, when that shows
// the backdrop alone (as for a player), over the frames after the first whole one; the frames
// after it, which merge balls (sparks, shadows landing), win a level and open the settings, meet
// none that is new.
TEST(ProgramLinks, NoFrameAfterTheWarmUpDrawsInANewSetting) {
    if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    engine::Log::SetConsoleEnabled(false);
    engine::Window window({540, 960}, "mergeshot draw states test");
    for (const auto& [state, backdropFirst] : {std::pair{SteadyState::LevelComplete, true},
                                               {SteadyState::LevelComplete, false},
                                               {SteadyState::Settings, true},
                                               {SteadyState::Play, false}}) {
        SCOPED_TRACE(std::string(test_support::NameOf(state)) + (backdropFirst ? ", backdrop first" : ""));
        SteadyWindow game(window, state, "states", {}, backdropFirst);
        ASSERT_TRUE(game.reached()) << game.whyNot();
        game.Frames(60);
        const engine::Renderer& renderer = game.game().scene().Service<engine::Renderer>();
        EXPECT_TRUE(renderer.warmedUp());
        EXPECT_EQ(renderer.drawStatesMetAfterWarmUp(), 0);
    }
    EXPECT_GT(engine::DrawStatesSeen(), 0) << "the renderer notes its draws";
}

}  // namespace
