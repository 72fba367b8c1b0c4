#pragma once
// Where the time to the first frame goes: the windowed run marks the end of each stage of its
// start (window, game, renderer, first frame) and, when asked (--startup-report), prints one line
// once the first frame is on screen. The line ends with the wall-clock time of that moment, so
// that a script which noted when it started the process can tell the whole wait, process start
// and library loading included.
#include <chrono>
#include <string>
#include <vector>

class StartupReport {
public:
    StartupReport();

    // The stage that has just ended, named as the line shows it ("window").
    void Mark(const char* stage);
    // "startup: window 21.3 ms, game 8.1 ms, ...; first frame at 1766581234.567890 s".
    std::string Line() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Stage {
        const char* name;
        Clock::time_point end;
    };
    Clock::time_point start_;
    std::vector<Stage> stages_;
};
