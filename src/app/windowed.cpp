#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/game.h"
#include "app/startup_report.h"
#include "platform/audio/audio.h"
#include "platform/haptics/haptics.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_haptics.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_pointer.h"
#include "platform/time.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_audio.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A frame that took longer (a stall, a dragged window) still moves the game on by this much only.
constexpr float kMaxFrameSeconds = 0.1f;

// A game that sets no frame rate runs at the usual display's.
constexpr int kDefaultFramesPerSecond = 60;

// Waits out the rest of the frame when nothing else holds the loop to the display's rate.
class FramePacer {
public:
    void Wait(int framesPerSecond) {
        if (framesPerSecond <= 0) framesPerSecond = kDefaultFramesPerSecond;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        const Clock::time_point now = Clock::now();
        // After a late frame the schedule starts again from now rather than rushing to catch up.
        next_ = next_ + period < now ? now : next_ + period;
        std::this_thread::sleep_until(next_);
    }

private:
    Clock::time_point next_ = Clock::now();
};

// The window's sound and rumble devices, closed again before the window shuts SDL down. The sound
// device opens in the background while the game loads and draws its first frames; until it is
// there, sounds are counted as asked for but not heard. In a page the sound is the browser's Web
// Audio, there at once, and SDL's audio is never started.
class Devices {
public:
    Devices() {
        engine::Haptics::SetBackend(engine::OpenSdlHaptics());
        engine::Clipboard::SetBackend(engine::OpenSdlClipboard());
#ifdef __EMSCRIPTEN__
        std::string whyNot;
        UseSound(engine::OpenWebAudio(whyNot), whyNot);
#else
        // After the controller's SDL start: the opener must have SDL's start and stop to itself.
        opening_.emplace();
#endif
    }
    ~Devices() {
        opening_.reset();  // waits for the attempt, before any other SDL stop
        engine::Audio::SetBackend(nullptr);
        engine::Haptics::SetBackend(nullptr);
        engine::Clipboard::SetBackend(nullptr);
    }
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Puts the sound device to use once it has opened (or says why there is none).
    void TakeOpenedSound() {
        if (!opening_ || !opening_->Ready()) return;
        std::string whyNot;
        UseSound(opening_->Take(whyNot), whyNot);
        opening_.reset();
    }

private:
    static void UseSound(std::unique_ptr<engine::AudioBackend> audio, const std::string& whyNot) {
        if (audio)
            engine::Audio::SetBackend(std::move(audio));
        else
            std::fprintf(stderr, "mergeshot: no sound device (%s); playing silently\n", whyNot.c_str());
    }

    std::optional<engine::SdlAudioOpener> opening_;
};

// The game loads before the window opens (while the GL driver loads), laid out for the window's
// size; from the first frame on it is laid out for the window's drawable pixels, which on a
// high-DPI screen are more.
AppOptions SizedFor(const AppOptions& options) {
    AppOptions sized = options;
    sized.screenWidth = options.windowWidth;
    sized.screenHeight = options.windowHeight;
    return sized;
}

// A script's taps that give no position go to the centre of the screen the game loads with, so a
// run with a script loads once the window knows its drawable size.
AppOptions SizedFor(const AppOptions& options, const engine::Window& window) {
    AppOptions sized = options;
    sized.screenWidth = window.drawableSize().x;
    sized.screenHeight = window.drawableSize().y;
    return sized;
}

}  // namespace

struct WindowedRun::Parts {
    Parts(const AppOptions& o, bool gameLater) : options(o) {
        std::function<void()> loadWhileTheDriverLoads;
        if (o.inputFile.empty() && !gameLater) loadWhileTheDriverLoads = [&] { BuildGame(SizedFor(o)); };
        window.emplace(engine::Vec2i{o.windowWidth, o.windowHeight}, "mergeshot", loadWhileTheDriverLoads);
        startup.Mark("window");
        if (!gameLater) Start();
    }

    void BuildGame(const AppOptions& sized) {
        game.emplace(sized);
        startup.Mark("game");
    }

    // The game (unless it is built, or the rest of a load under way), the devices and the
    // renderer: from here on frames can be drawn.
    void Start() {
        if (!game) BuildGame(SizedFor(options, *window));
        while (!game->LoadSome(std::chrono::hours(1))) {
        }
        devices.emplace();
        startup.Mark("devices");
        if (!options.autoplay && options.inputFile.empty()) engine::Input::SetSource(&pointer);
        engine::Renderer& renderer = game->scene().Service<engine::Renderer>();
        // A player sees the backdrop at once and the whole picture a frame later; a run that takes
        // screenshots or plays a script by frame number draws every frame whole.
        backdropFirst = options.inputFile.empty() && options.screenshots.empty();
        if (backdropFirst) renderer.ShowTheBackdropFirst();
        startup.Mark("renderer");
        // The game's clock starts once it can be shown: loading and building take no game time.
        last = Clock::now();
    }

    StartupReport startup;  // first, so that it times everything after it
    AppOptions options;
    std::optional<engine::Window> window;
    std::optional<Devices> devices;
    engine::WindowPointer pointer;  // outlives the game, which lets go of the input source when it ends
    std::optional<Game> game;
    Clock::time_point last;
    int frame = 0;
    bool backdropFirst = false;  // the first frame shows the backdrop alone
};

WindowedRun::WindowedRun(const AppOptions& options) : parts_(std::make_unique<Parts>(options, false)) {}

WindowedRun::WindowedRun(const AppOptions& options, WindowFirst)
    : parts_(std::make_unique<Parts>(options, true)) {}

bool WindowedRun::BuildGame(std::chrono::steady_clock::duration budget) {
    Parts& p = *parts_;
    if (!p.game) {
        p.game.emplace(SizedFor(p.options), Game::Sliced{});
        return false;
    }
    if (!p.game->LoadSome(budget)) return false;
    p.startup.Mark("game");
    return true;
}

void WindowedRun::Start() {
    if (!parts_->devices) parts_->Start();
}

bool WindowedRun::started() const {
    return parts_->devices.has_value();
}

WindowedRun::~WindowedRun() = default;

Game& WindowedRun::game() {
    return *parts_->game;
}

void WindowedRun::RestartClock() {
    parts_->last = Clock::now();
}

bool WindowedRun::NeedsPacing() const {
    return !parts_->window->vsync();
}

bool WindowedRun::Frame() {
    Parts& p = *parts_;
    const AppOptions& options = p.options;
    if (options.framesGiven && p.frame >= options.frames) return false;
    if (p.game->LevelsReached(options)) return false;  // the frame that completed them was shown
    if (!p.window->ProcessEvents(p.pointer)) return false;
    p.devices->TakeOpenedSound();
    const engine::Vec2i size = p.window->drawableSize();
    engine::Input::SetScreenSize(engine::Vec2(size));
    const Clock::time_point now = Clock::now();
    // A script says on which frame each tap comes, and a screenshot on which frame it is taken, so
    // either shows the same game only when every frame is as long as in the headless run, however
    // fast this machine draws.
    const bool fixedStep = !options.inputFile.empty() || !options.screenshots.empty();
    const float seconds =
        fixedStep ? Game::kFrameSeconds
                  : std::min(std::chrono::duration<float>(now - p.last).count(), kMaxFrameSeconds);
    p.last = now;

    p.game->scene().Step(seconds);
    ++p.frame;
    if (p.frame == 1) p.startup.Mark("first frame");
    for (const AppOptions::Screenshot& shot : options.screenshots)
        if (shot.frame == p.frame) engine::WriteScreenshot(shot.path, size);
    p.window->Present();
    if (p.frame == 1) {
        p.startup.Mark("present");
        if (options.startupReport) std::fprintf(stderr, "%s\n", p.startup.Line().c_str());
    }
    // The frame after the backdrop is the first with the whole picture.
    if (p.frame == 2 && options.startupReport && p.backdropFirst)
        std::fprintf(
            stderr, "whole picture at %.6f s\n",
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    return true;
}

int WindowedRun::Finish() {
    const Parts& p = *parts_;
    // A screenshot that never came is a failed run, not a quiet one.
    int exitCode = 0;
    for (const AppOptions::Screenshot& shot : p.options.screenshots)
        if (shot.frame > p.frame) {
            engine::Log::Error("The window closed at frame " + std::to_string(p.frame) +
                               ", before the screenshot " + shot.path + " of frame " +
                               std::to_string(shot.frame));
            exitCode = 1;
        }
    // So is a bot that was asked for more levels than it completed before the run ended.
    if (p.game->LevelsExitCode(p.options, p.frame) != 0) exitCode = 1;
    if (!p.options.stateOutFile.empty()) p.game->WriteState(p.options.stateOutFile);
    return exitCode;
}

int RunWindowed(const AppOptions& options) {
    WindowedRun run(options);
    FramePacer pacer;
    while (run.Frame())
        if (run.NeedsPacing()) pacer.Wait(engine::Time::targetFrameRate());
    return run.Finish();
}
