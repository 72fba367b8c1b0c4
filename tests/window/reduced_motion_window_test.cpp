// Less motion in a real window: the settings screen's dimmed backdrop is in full a few frames after
// the tap, where the full fade is still on its way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/window.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

class ReducedMotionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
        // The menu's settings button, in the window's pixels from the bottom left.
        std::ofstream(dir_ / "taps.json")
            << R"([{"frame": 10, "type": "down", "x": 476, "y": 882}, {"frame": 11, "type": "up"}])";
    }

    // How far the top of the screen (the backdrop behind the menu's top bar) is from its settled
    // colour, summed over the channels, a few frames after the tap opened the settings.
    int DistanceFromSettled(bool reduced) {
        const std::filesystem::path data = dir_ / (reduced ? "less" : "full");
        std::filesystem::create_directories(data);
        std::ofstream(data / "prefs.json") << "{\"ReducedMotionKey\": " << (reduced ? 1 : 0) << "}\n";
        const std::filesystem::path early = data / "early.png", settled = data / "settled.png";
        const std::string arguments = "--window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                      " --frames 41 --data-dir " + data.string() + " --input " +
                                      (dir_ / "taps.json").string() + " --screenshot 20:" + early.string() +
                                      " --screenshot 40:" + settled.string();
        EXPECT_EQ(test_support::RunMergeshotQuietly(arguments), 0) << arguments;
        const int a = TopPixelSum(early), b = TopPixelSum(settled);
        return a < 0 || b < 0 ? -1 : std::abs(a - b);
    }
    static int TopPixelSum(const std::filesystem::path& shot) {
        const test_support::Png png = test_support::Png::Load(shot.string());
        const int width = png.width, height = png.height;
        const unsigned char* rgb = png.empty() ? nullptr : png.rgb.data();
        if (!rgb || width != kWidth || height != kHeight) {
            ADD_FAILURE() << "no " << kWidth << "x" << kHeight << " shot at " << shot;
            return -1;
        }
        const unsigned char* p = rgb + (12 * width + width / 2) * 3;
        const int sum = p[0] + p[1] + p[2];
        return sum;
    }

    test_support::TempDir dir_{"reduced-motion"};
};

TEST_F(ReducedMotionWindow, TheSettingsBackdropIsInFullWithinAFewFramesOnlyWithLessMotion) {
    const int full = DistanceFromSettled(false), less = DistanceFromSettled(true);
    ASSERT_GE(full, 0);
    ASSERT_GE(less, 0);
    EXPECT_GT(full, 30) << "the full fade is still under way nine frames after the tap";
    EXPECT_LE(less, 3) << "with less motion it has ended";
}

}  // namespace
