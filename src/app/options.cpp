#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

namespace {

// "WxH" with positive whole numbers, as --screen and --window take it.
void ParseSize(const std::string& option, const std::string& text, int& width, int& height) {
    char x = 0;
    std::istringstream in(text);
    // The end of the text must be reached while reading the height: 1080x1920 gives 1080 and 1920,
    // while 1080x1920px stops at the p and is refused.
    if (!(in >> width >> x >> height) || x != 'x' || !in.eof() || width <= 0 || height <= 0)
        throw CLI::ValidationError(option, "expected WxH with positive whole numbers, got " + text);
}

// "FRAME:PATH", the frame counting from 1.
AppOptions::Screenshot ParseScreenshot(const std::string& text) {
    AppOptions::Screenshot shot{0, ""};
    char colon = 0;
    std::istringstream in(text);
    // The path is the rest of the line after the first colon, further colons included:
    // 30:out/a:b.png gives frame 30 and out/a:b.png. The checks run left to right, so the path is
    // read once the frame has passed.
    if (!(in >> shot.frame >> colon) || colon != ':' || shot.frame < 1 || !std::getline(in, shot.path) ||
        shot.path.empty())
        throw CLI::ValidationError("--screenshot", "expected FRAME:PATH with a frame from 1, got " + text);
    return shot;
}

// A whole number from `least` up, with a message a person can read (CLI11's own ranges print the
// largest double in full).
CLI::Validator AtLeast(long long least, const std::string& what) {
    return CLI::Validator(
        [least, what](std::string& text) -> std::string {
            long long value = 0;
            std::size_t used = 0;
            try {
                value = std::stoll(text, &used);
            } catch (const std::exception&) {
                // Text without a leading number, or with one too large for long long, lands here;
                // 0 then stands for nothing read.
                used = 0;
            }
            // A number with something after it fails too: 12abc uses 2 of its 5 characters.
            if (used == 0 || used != text.size() || value < least)
                return "expected " + what + " from " + std::to_string(least) + ", got " + text;
            // To CLI11 an empty string means the value passes; other text is the error.
            return {};
        },
        what + " from " + std::to_string(least));
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"mergeshot: shoot numbered balls into the board, merge equal values, reach the target."};
    app.set_version_flag("--version", std::string("mergeshot ") + MERGESHOT_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s per frame");
    CLI::Option* frames =
        app.add_option("--frames", options.frames,
                       "Frames to run before exiting (default: 600 headless, until closed in a window)")
            ->check(AtLeast(0, "a number of frames"));
    app.add_option("--assets", options.assetsDir, "Folder of the game's assets (default: the shipped ones)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--resources", options.resourcesDir,
                   "Folder of the level templates (default: <assets>/resources)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--scene", options.scenePath,
                   "Scene file to run, as given or below the assets folder (default: scenes/main.json)");
    app.add_option("--data-dir", options.dataDir,
                   "Folder for saved progress (default: the user's data folder)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "expected a folder, got an empty name" : std::string();
            },
            "DIR"));
    app.add_option("--log", options.logFile, "Also write every log line to this file");
    app.add_option("--state-out", options.stateOutFile,
                   "At exit, write the game's state to this file as JSON");
    app.add_option("--input", options.inputFile,
                   "Scripted pointer events (JSON), in place of the player's pointer; a window then "
                   "steps 1/60 s per frame, so that the script replays the same game")
        ->check(CLI::ExistingFile);
    std::string screen;
    app.add_option("--screen", screen, "Simulated screen size WxH in pixels (default 1080x1920)");
    std::string window;
    app.add_option("--window", window, "Window size WxH in screen coordinates (default 540x960)");
    std::vector<std::string> screenshots;
    app.add_option("--screenshot", screenshots,
                   "After drawing frame FRAME, save the window to PATH as PNG (FRAME:PATH, repeatable)")
        ->allow_extra_args(false);
    app.add_option("--seed", options.seed, "Seed for every random draw, for runs that repeat exactly");
    app.add_flag("--autoplay", options.autoplay, "A bot plays the game through the pointer");
    app.add_option("--levels", options.levels,
                   "With --autoplay: end the run, headless or in a window, once this many levels are "
                   "complete; a run that ends before fails, and headless without --frames it ends "
                   "after ten minutes of play (36000 frames) per level")
        ->check(AtLeast(1, "a number of levels"));
    CLI::Option* spread =
        app.add_option("--tap-spread", options.tapSpread,
                       "With --autoplay: the bot taps like a person, each tap early or late by a normal "
                       "draw of this width in seconds (0.06 is a casual player)")
            ->check(CLI::Range(0.0, 1.0));
    app.add_flag(
        "--startup-report", options.startupReport,
        "Print to stderr, once the first frame is on screen, how long each stage of the start "
        "took and the wall-clock time of that moment (and that of the next frame, the first with the "
        "whole picture, when the first shows the backdrop alone)");
    app.add_flag("--mute", options.mute, "Start with sound off for this run only (the saved switch is kept)");
    try {
        app.parse(argc, argv);
        options.framesGiven = frames->count() > 0;
        if (options.levels > 0 && !options.autoplay)
            throw CLI::ValidationError("--levels", "needs --autoplay");
        if (spread->count() > 0 && !options.autoplay)
            throw CLI::ValidationError("--tap-spread", "needs --autoplay");
        // Each size belongs to one kind of run; the other would quietly ignore it.
        if (!screen.empty() && !options.headless)
            throw CLI::ValidationError("--screen", "sizes a headless run; a window takes --window");
        if (!window.empty() && options.headless)
            throw CLI::ValidationError("--window", "sizes the window: drop --headless");
        if (options.startupReport && options.headless)
            throw CLI::ValidationError("--startup-report", "times the window's first frame: drop --headless");
        if (!screen.empty()) ParseSize("--screen", screen, options.screenWidth, options.screenHeight);
        if (!window.empty()) ParseSize("--window", window, options.windowWidth, options.windowHeight);
        for (const std::string& text : screenshots) {
            AppOptions::Screenshot shot = ParseScreenshot(text);
            if (options.headless)
                throw CLI::ValidationError("--screenshot", "needs a window: drop --headless");
            if (options.framesGiven && shot.frame > options.frames)
                throw CLI::ValidationError("--screenshot", "frame " + std::to_string(shot.frame) +
                                                               " comes after the last frame, " +
                                                               std::to_string(options.frames));
            options.screenshots.push_back(std::move(shot));
        }
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "mergeshot: %s (see --help)\n", e.what());
        return e.get_exit_code() == 0 ? 2 : e.get_exit_code();
    }
    return std::nullopt;
}
