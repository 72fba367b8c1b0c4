#include "platform/sdl/window.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/prefs.h"
#include "platform/sdl/window_pointer.h"

#ifdef MERGESHOT_MESA_DRIVER_DIR
#include <dlfcn.h>
#endif

namespace engine {
namespace {

#ifdef MERGESHOT_MESA_DRIVER_DIR
// Mesa's GL driver, with the LLVM that its software renderer links, is the largest library a window
// loads: relocating and initialising it takes longer than SDL's whole connection to the display. A
// helper thread loads it while SDL connects, so that it is in memory when GLX asks for it (the
// dynamic loader maps one file once, and Debian's Mesa drivers are one file under many names).
// Where GL will not come from Mesa's own drivers (the user points Mesa at others, picks another GL
// vendor, or NVIDIA's driver runs the display) nothing is loaded ahead: that would only add Mesa's
// memory to the other driver's.
bool GlComesFromMesa() {
    if (std::getenv("LIBGL_DRIVERS_PATH")) return false;
    if (const char* vendor = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
        vendor && std::string(vendor) != "mesa")
        return false;
    std::error_code error;
    return !std::filesystem::exists("/proc/driver/nvidia", error);
}

class DriverPreload {
public:
    DriverPreload() {
        if (!GlComesFromMesa()) return;
        thread_ = std::thread(
            [this] { handle_ = dlopen(MERGESHOT_MESA_DRIVER_DIR "/swrast_dri.so", RTLD_NOW | RTLD_LOCAL); });
    }
    // GLX holds the driver by then; ours was only to have it loaded early.
    ~DriverPreload() {
        if (thread_.joinable()) thread_.join();
        if (handle_) dlclose(handle_);
    }
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    std::thread thread_;
    void* handle_ = nullptr;
};
#else
struct DriverPreload {};
#endif

WindowError SdlError(const std::string& what) {
    return WindowError(what + ": " + SDL_GetError());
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

// What the libraries below the window read from the environment, where the user has not set it.
// Set before any helper thread starts: the environment is not safe to change while another thread
// may read it.
void SetEnvironmentDefaults() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The game reads no typed text, so the X input method that SDL opens needs no compose table
    // (parsing the locale's table is a few milliseconds of every start).
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
#ifndef __EMSCRIPTEN__
    // Where there is no GPU, Mesa draws on the CPU (llvmpipe) with a thread per core. Past four, a
    // frame of this game is hardly sooner (on 15 cores, 4.7 ms against 4.0 ms at 1080x1920) but
    // costs half as much CPU again in waking and parking the threads: a battery and the other
    // programs pay for that. The driver reads it once, when it first starts.
    setenv("LP_NUM_THREADS", "4", 0);
#endif
}

}  // namespace

Window::Window(Vec2i size, const std::string& title, const std::function<void()>& meanwhile) {
    // SDL's first start may fork (D-Bus looking for a session bus), and a fork waits for a library
    // being loaded: SDL starts before the driver does.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL");
    SetEnvironmentDefaults();
    [[maybe_unused]] DriverPreload driver;  // loads Mesa's driver meanwhile, where GL comes from Mesa
    if (meanwhile) try {
            meanwhile();
        } catch (...) {
            SDL_Quit();
            throw;
        }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        WindowError error = SdlError("cannot open a display");
        SDL_Quit();
        throw error;
    }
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
    SetEnvironmentDefaults();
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

// A window hidden, minimised or left for another sends the game to the background, where the
// music pauses (the browser reports a tab put away as hidden).
std::optional<bool> Window::BackgroundOf(int windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return false;
        default:
            return std::nullopt;
    }
}

bool Window::ProcessEvents(WindowPointer& pointer) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            // A game sent to the background may never be let back: what it holds in memory goes
            // to disk now (a phone's app switcher, a page's tab hidden, the window losing focus).
            case SDL_APP_WILLENTERBACKGROUND:
                Prefs::Flush();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    Prefs::Flush();
                if (const std::optional<bool> away = BackgroundOf(e.window.event))
                    Audio::SetInBackground(*away);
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
