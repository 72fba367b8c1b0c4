#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/window_pointer.h"

namespace engine {
namespace {

WindowError SdlError(const std::string& what) {
    return WindowError(what + ": " + SDL_GetError());
}

// Where there is no GPU, Mesa draws on the CPU (llvmpipe) with a thread per core. Past four, a
// frame of this game is hardly sooner (on 15 cores, 4.7 ms against 4.0 ms at 1080x1920) but costs
// half as much CPU again in waking and parking the threads: a battery and the other programs
// pay for that. The player's own setting, when there is one, stands. The driver reads it once,
// when it first starts, so this comes before any context.
void PreferFewSoftwareRasteriserThreads() {
#ifndef __EMSCRIPTEN__
    setenv("LP_NUM_THREADS", "4", /*overwrite=*/0);
#endif
}

void RequestCoreContext() {
#ifdef __EMSCRIPTEN__
    // In a browser: WebGL 2, which SDL asks for as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

Window::Window(Vec2i size, const std::string& title) {
    PreferFewSoftwareRasteriserThreads();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw SdlError("cannot open a display");
    RequestCoreContext();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        WindowError error = SdlError("cannot create the window");
        SDL_Quit();
        throw error;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        WindowError error = SdlError("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw error;
    }
#ifdef __EMSCRIPTEN__
    // The browser shows a frame after every animation-frame callback, at the display's rate.
    vsync_ = true;
#else
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
#endif
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Window::CanOpen() {
    PreferFewSoftwareRasteriserThreads();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    RequestCoreContext();
    bool ok = false;
    if (SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            ok = true;
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return ok;
}

Vec2i Window::drawableSize() const {
    Vec2i size{0, 0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

Vec2 Window::ToDrawable(float x, float y) const {
    Vec2i window{1, 1};
    SDL_GetWindowSize(window_, &window.x, &window.y);
    const Vec2 scale = Vec2(drawableSize()) / Vec2(glm::max(window, Vec2i(1, 1)));
    return {x * scale.x, (static_cast<float>(window.y) - y) * scale.y};
}

bool Window::ProcessEvents(WindowPointer& pointer) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) open = false;
                break;
            // Touches come as finger events; the mouse events SDL makes up from them are skipped.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer.Press(ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer.Release(
                        ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointer.Move(ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, top-left origin.
                const Vec2 size(drawableSize());
                const Vec2 position{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
                if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    pointer.Press(position);
                } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    if (e.type == SDL_FINGERUP) {
                        fingerDown_ = false;
                        pointer.Release(position);
                    } else {
                        pointer.Move(position);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
