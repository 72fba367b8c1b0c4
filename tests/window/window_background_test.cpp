// What the window's events say about the game being in the background, where the music pauses.
#include <gtest/gtest.h>

#include <SDL2/SDL_video.h>

#include <optional>

#include "platform/sdl/window.h"

namespace {

TEST(WindowBackground, HiddenMinimisedOrLeftIsAwayAndShownRestoredOrFocusedIsBack) {
    const struct {
        int event;
        std::optional<bool> away;
    } cases[] = {
        {SDL_WINDOWEVENT_HIDDEN, true},          {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_FOCUS_LOST, true},      {SDL_WINDOWEVENT_SHOWN, false},
        {SDL_WINDOWEVENT_RESTORED, false},       {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_RESIZED, std::nullopt}, {SDL_WINDOWEVENT_MOVED, std::nullopt},
        {SDL_WINDOWEVENT_EXPOSED, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Window::BackgroundOf(c.event), c.away) << c.event;
}

}  // namespace
