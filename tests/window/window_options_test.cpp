// The window's options on the command line: a bad one stops the run before any window opens,
// with a line that names it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

using test_support::RunMergeshot;

// Uses the system clock, not a steady one, because the result is compared with a time printed by
// another process.
double WallClockSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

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
        {"--headless --startup-report", "--startup-report"},
    };
    for (const Case& c : cases) {
        const auto [code, output] = RunMergeshot(c.arguments);
        EXPECT_GT(code, 0) << c.arguments;
        EXPECT_NE(output.find(c.named), std::string::npos) << c.arguments << ": " << output;
        EXPECT_EQ(output.find("initialized"), std::string::npos) << c.arguments << ": the game started";
    }
}

// bench/startup.sh reads this line: the stages in the order they happen, and the wall-clock time
// at which the first frame was on screen, between the start and the end of the run.
TEST(WindowOptionsTest, TheStartupReportTimesEveryStageAndSaysWhenTheFirstFrameWasShown) {
    const test_support::TempDir data("startup");
    const double started = WallClockSeconds();
    const auto [code, output] = RunMergeshot(
        "--window 360x640 --frames 2 --mute --startup-report --data-dir " + (data / "data").string());
    const double ended = WallClockSeconds();
    ASSERT_EQ(code, 0) << output;

    const std::regex line(
        "startup: game ([0-9.]+) ms, window ([0-9.]+) ms, devices ([0-9.]+) ms, renderer ([0-9.]+) ms, "
        "first frame ([0-9.]+) ms, present ([0-9.]+) ms; ([0-9.]+) ms in all; first frame at ([0-9.]+) s\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match, line)) << output;
    double stages = 0;
    for (int i = 1; i <= 6; ++i) stages += std::stod(match[i]);
    EXPECT_NEAR(stages, std::stod(match[7]), 0.5);
    const double shown = std::stod(match[8]);
    EXPECT_GT(shown, started);
    EXPECT_LT(shown, ended);
    EXPECT_EQ(output.find("startup:", match.position(0) + 1), std::string::npos) << "reported twice";
}

// The bot in a window stops where it would headless: on the frame that completes the levels asked
// for, and a run that ends before it got there fails, naming how far it came.
TEST(WindowOptionsTest, TheBotInAWindowStopsOnceItsLevelsAreCompleteAndFailsShortOfThem) {
    const test_support::TempDir data("levels");
    const std::filesystem::path state = data / "state.json";
    const std::string common = "--window 360x640 --mute --autoplay --seed 1 --data-dir " + data.string() +
                               " --state-out " + state.string();
    // Enough frames for several levels: only --levels can end the run after the first.
    test_support::Run run = RunMergeshot(common + " --levels 1 --frames 3600");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(state);
    const std::string dump{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(dump.find("\"levelsCompleted\": 1,"), std::string::npos) << dump;

    run = RunMergeshot(common + " --levels 3 --frames 30");
    EXPECT_GT(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Autoplay completed 0 of 3 levels in 30 frames"), std::string::npos)
        << run.output;
}

}  // namespace
