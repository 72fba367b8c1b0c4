#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (functions loaded through epoxy),
// resizable and high-DPI aware. The engine works in drawable pixels, which on a high-DPI
// screen are more than the window's screen coordinates.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/math.h"

struct SDL_Window;

namespace engine {

class WindowPointer;

// No display, no OpenGL 3.3, or the window could not be made; the message says which.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    // A window of `size` screen coordinates with its GL context current. Throws WindowError.
    // `meanwhile` runs on this thread while the GL driver loads in the background, before SDL
    // opens the display: work that needs neither, such as loading the game, costs no time there.
    // What it throws comes out of the constructor.
    Window(Vec2i size, const std::string& title, const std::function<void()>& meanwhile = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when a window with an OpenGL 3.3 core context can be opened here.
    static bool CanOpen();
    // What an SDL window event (SDL_WINDOWEVENT_*) means for the game: true, it goes to the
    // background; false, it is back; nothing for the rest.
    static std::optional<bool> BackgroundOf(int windowEvent);

    Vec2i drawableSize() const;
    // Whether presenting waits for the display's refresh; the frame loop paces itself otherwise.
    bool vsync() const { return vsync_; }

    // Handles what the window received since the last call, pointer events going to `pointer`.
    // False once the player has asked to quit: closed the window or pressed Escape (or Back).
    bool ProcessEvents(WindowPointer& pointer);
    // Shows the frame just drawn.
    void Present();

private:
    Vec2 ToDrawable(float x, float y) const;  // window coordinates, origin top-left

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool fingerDown_ = false;
    long long finger_ = 0;  // the finger that drives the pointer while fingerDown_
};

}  // namespace engine
