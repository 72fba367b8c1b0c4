#pragma once
// The command line of the mergeshot executable.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    int frames = 600;
    std::string assetsDir;       // the shipped assets unless given
    std::string resourcesDir;    // <assets>/resources unless given
    std::string scenePath;       // the scene to run: <assets>/scenes/main.json unless given
    std::string dataDir;         // the user's data directory unless given
    bool prefsInMemory = false;  // keep the progress in memory only (no file read or written)
    std::string logFile;
    std::string stateOutFile;  // a JSON dump of the game's state at exit
    std::string inputFile;     // scripted pointer events, in place of the player's pointer
    int screenWidth = 1080;    // the simulated screen of a headless run, in pixels
    int screenHeight = 1920;
    std::optional<unsigned> seed;  // every random draw of the game follows from it
    bool autoplay = false;         // a bot plays, through the pointer
    int levels = 0;                // with autoplay: stop once this many levels are complete
    float tapSpread = 0;  // with autoplay: how far (seconds) the bot's taps stray, 0 for perfect timing
    bool framesGiven = false;
    bool mute = false;      // sound off for this run, the saved switch untouched
    int windowWidth = 540;  // the window, in screen coordinates: portrait 9:16
    int windowHeight = 960;
    struct Screenshot {
        int frame;  // taken once this frame has been drawn, counting from 1
        std::string path;
    };
    std::vector<Screenshot> screenshots;  // PNG files of the window
    bool startupReport = false;           // print where the time to the first frame went
};

// Parses the command line. On --help or --version it prints and returns the exit code to end
// with; on a bad option it prints a one-line error and returns a non-zero code.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options);
