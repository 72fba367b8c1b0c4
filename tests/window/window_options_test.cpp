// The window's options on the command line: a bad one stops the run before any window opens,
// with a line that names it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(WindowOptionsTest, BadWindowOptionsAreRefusedByName) {
    struct Case {
        std::string arguments;
        std::string named;
    };
    const Case cases[] = {
        {"--screenshot 0:first.png", "--screenshot"},
        {"--screenshot 30", "--screenshot"},
        {"--screenshot 30:", "--screenshot"},
        {"--frames 40 --screenshot 41:late.png", "--screenshot"},
        {"--headless --screenshot 1:shot.png", "--screenshot"},
        {"--window 540", "--window"},
        {"--window 0x960", "--window"},
        {"--headless --window 540x960", "--window"},
        {"--screen 540x960", "--screen"},
    };
    for (const Case& c : cases) {
        const std::string command = std::string(MERGESHOT_BINARY) + " " + c.arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 4096> buffer{};
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << c.arguments;
        EXPECT_NE(output.find(c.named), std::string::npos) << c.arguments << ": " << output;
        EXPECT_EQ(output.find("initialized"), std::string::npos) << c.arguments << ": the game started";
    }
}

}  // namespace
