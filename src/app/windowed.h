#pragma once
// The game in a window: real time, the player's pointer (unless the bot or a script drives it),
// drawn every frame.
#include <chrono>
#include <memory>

#include "app/options.h"

class Game;

// One windowed run that its host drives a frame at a time: a loop on the desktop, the browser's
// animation frames in a web page.
class WindowedRun {
public:
    // Opens the window and loads the game; throws std::exception when the window, the renderer or
    // the game cannot start.
    explicit WindowedRun(const AppOptions& options);
    // Opens the window alone, for a host that shows a first picture before the game is built and
    // hands control back between the steps (a page, between the browser's animation frames):
    // BuildGame loads the game, as laid out for the window's size, a step at a time, each call for
    // about `budget` until one returns true (the first call only readies the game: its scene is
    // empty, its renderer there to draw with); then Start opens the devices. Frame is for a
    // started run only.
    struct WindowFirst {};
    WindowedRun(const AppOptions& options, WindowFirst);
    bool BuildGame(std::chrono::steady_clock::duration budget);
    void Start();
    bool started() const;
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Handles the window's events, steps the game by the time since the last frame, saves the
    // screenshots due and shows the frame. False once the run is over: the window was closed or
    // the frames asked for have run (the frame is not drawn then). Throws when a screenshot cannot
    // be written.
    bool Frame();
    // The next frame steps the game by the time since this call at most: a host that stopped
    // calling Frame for a while (a page in the background) calls it as it starts again, so that
    // the time away is no game time.
    void RestartClock();
    // True when presenting does not wait for the display, so the host must pace the frames.
    bool NeedsPacing() const;
    // Reports screenshots that never came and writes the state file; returns the exit code.
    int Finish();

    Game& game();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Runs until the window is closed (or for --frames frames), saving the screenshots asked for.
// Returns the exit code; throws std::exception when the window, the renderer or the game cannot
// start, or a screenshot cannot be written.
int RunWindowed(const AppOptions& options);
