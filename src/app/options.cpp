#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& options) {
    CLI::App app{"mergeshot: shoot numbered balls into the board, merge equal values, reach the target."};
    app.set_version_flag("--version", std::string("mergeshot ") + MERGESHOT_VERSION);
    app.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s per frame");
    CLI::Option* frames = app.add_option("--frames", options.frames, "Frames to run headless before exiting")
                              ->check(CLI::NonNegativeNumber);
    app.add_option("--assets", options.assetsDir, "Folder of the game's assets (default: the shipped ones)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--resources", options.resourcesDir, "Folder of the level templates (default: <assets>/resources)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", options.dataDir, "Folder for saved progress (default: the user's data folder)");
    app.add_option("--log", options.logFile, "Also write every log line to this file");
    app.add_option("--state-out", options.stateOutFile, "At exit, write the game's state to this file as JSON");
    app.add_option("--input", options.inputFile, "Scripted pointer events (JSON) for a headless run")
        ->check(CLI::ExistingFile);
    std::string screen;
    app.add_option("--screen", screen, "Simulated screen size WxH in pixels (default 1080x1920)");
    app.add_option("--seed", options.seed, "Seed for every random draw, for runs that repeat exactly");
    app.add_flag("--autoplay", options.autoplay, "A bot plays the game through the pointer");
    app.add_option("--levels", options.levels, "With --autoplay: end the run once this many levels are complete")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
        options.framesGiven = frames->count() > 0;
        if (options.levels > 0 && !options.autoplay)
            throw CLI::ValidationError("--levels", "needs --autoplay");
        if (!screen.empty()) {
            char x = 0;
            std::istringstream in(screen);
            if (!(in >> options.screenWidth >> x >> options.screenHeight) || x != 'x' || !in.eof() ||
                options.screenWidth <= 0 || options.screenHeight <= 0)
                throw CLI::ValidationError("--screen", "expected WxH with positive whole numbers, got " + screen);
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
