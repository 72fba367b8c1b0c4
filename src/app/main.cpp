// mergeshot: builds the main scene from the assets and runs the frame loop, in a window or headless.
#include <cstdio>
#include <exception>

#include "app/game.h"
#include "app/options.h"
#include "app/windowed.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (std::optional<int> exitCode = ParseOptions(argc, argv, options)) return *exitCode;
    try {
        return options.headless ? RunHeadless(options) : RunWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mergeshot: %s\n", e.what());
        return 1;
    }
}
