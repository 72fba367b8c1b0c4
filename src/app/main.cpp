// mergeshot: builds the main scene from the assets and runs the frame loop, in a window or headless.
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/game.h"
#include "app/levels_tool.h"
#include "app/options.h"
#include "app/windowed.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "levels") return RunLevelsTool(argc - 1, argv + 1);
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
