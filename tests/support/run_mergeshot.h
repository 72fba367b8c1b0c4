#pragma once
// The mergeshot executable run as a player or a script would run it, with arguments of the
// test's own: how it ended and what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_support {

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
