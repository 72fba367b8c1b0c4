// mergeshot: builds the main scene from the assets and runs the frame loop.
#include <cstdio>
#include <exception>

#include "app/game.h"
#include "app/options.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    if (!options.headless) {
        std::fprintf(stderr, "mergeshot: this build has no window yet; run it with --headless\n");
        return 2;
    }
    try {
        return RunHeadless(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeshot: %s\n", e.what());
        return 1;
    }
}
