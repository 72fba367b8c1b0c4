// The window's pointer between two frames: what the player did in between reaches the game.
#include <gtest/gtest.h>

#include "platform/sdl/window_pointer.h"

namespace {

using engine::PointerState;
using engine::Vec2;
using engine::WindowPointer;

TEST(WindowPointerTest, APressAndReleaseBetweenTwoFramesIsStillATap) {
    WindowPointer pointer;
    PointerState state;
    pointer.Press({10, 20});
    pointer.Move({15, 25});
    pointer.Release({30, 40});
    pointer.Poll(1, state);
    EXPECT_TRUE(state.down);
    EXPECT_TRUE(state.up);
    EXPECT_FALSE(state.held);
    EXPECT_EQ(state.position, Vec2(30, 40));

    // Nothing new: the frame loop clears down and up, and the pointer stays where it was.
    state.down = state.up = false;
    pointer.Poll(2, state);
    EXPECT_FALSE(state.down || state.up || state.held);
    EXPECT_EQ(state.position, Vec2(30, 40));
}

TEST(WindowPointerTest, AReleaseWithoutAPressIsNoRelease) {
    // The button went down outside the window, or before the game took the pointer.
    WindowPointer pointer;
    PointerState state;
    pointer.Release({5, 5});
    pointer.Poll(1, state);
    EXPECT_FALSE(state.up);
    EXPECT_EQ(state.position, Vec2(5, 5));

    pointer.Press({6, 6});
    pointer.Poll(2, state);
    EXPECT_TRUE(state.down);
    EXPECT_TRUE(state.held);
}

}  // namespace
