#pragma once
// What the window tests read and run: a screenshot read back from its PNG, and the mergeshot
// executable run with arguments of the test's own.
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/math.h"

namespace test_support {

// A screenshot as RGB bytes, addressed like the engine's screen: pixels, origin at the bottom-left.
// Empty when the file could not be read.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top first, as the file keeps them

    static Png Load(const std::string& path) {
        Png png;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 3);
        if (data) png.rgb.assign(data, data + static_cast<std::ptrdiff_t>(png.width) * png.height * 3);
        stbi_image_free(data);
        if (!data) png.width = png.height = 0;
        return png;
    }
    bool empty() const { return rgb.empty(); }
    engine::Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // The pixel `x` across and `y` up from the bottom-left corner.
    const unsigned char* At(int x, int y) const {
        return &rgb[static_cast<std::size_t>(((height - 1 - y) * width + x) * 3)];
    }
};

// How a run of the executable ended: its exit code (-1 when it did not exit by itself) and
// what it printed on standard output and error.
struct Run {
    int exitCode = -1;
    std::string output;
};

inline int ExitCodeOf(int status) {
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs mergeshot with `arguments` (words for the shell) and keeps what it printed.
inline Run RunMergeshot(const std::string& arguments) {
    const std::string command = std::string(MERGESHOT_BINARY) + " " + arguments + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    run.exitCode = ExitCodeOf(pclose(pipe));
    return run;
}

// Runs mergeshot with `arguments`, its output dropped; the exit code.
inline int RunMergeshotQuietly(const std::string& arguments) {
    const std::string command = std::string(MERGESHOT_BINARY) + " " + arguments + " > /dev/null 2>&1";
    return ExitCodeOf(std::system(command.c_str()));
}

}  // namespace test_support
