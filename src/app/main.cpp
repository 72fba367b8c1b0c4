// mergeshot: builds the main scene from the assets and runs the frame loop, in a window or headless.
#include <cstdio>
#include <exception>

#include "app/game.h"
#include "app/options.h"
#include "app/windowed.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    int exitCode = 1;
    try {
        exitCode = options.headless ? RunHeadless(options) : RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeshot: %s\n", e.what());
    }
    // A log that lost lines (a full disk) fails the run; the console has said why.
    engine::Log::CloseFile();
    if (!engine::Log::FileError().empty() && exitCode == 0) exitCode = 1;
    return exitCode;
}
