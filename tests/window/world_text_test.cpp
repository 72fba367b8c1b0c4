// A text that lives in the 3D scene: drawn where the camera sees its point, as tall as authored.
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

class WorldTextWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    }
    test_support::TempDir dir_{"worldtext"};
};

// Red pixels in the columns [x0, x1) and rows [y0, y1) of the shot (rows from the top).
int RedPixels(const unsigned char* rgb, int width, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = rgb + (y * width + x) * 3;
            n += p[0] > 200 && p[1] < 80 && p[2] < 80;
        }
    return n;
}

TEST_F(WorldTextWindow, TheTextStandsOnItsPointFacingTheCamera) {
    // The camera looks along +Z from the origin; the text stands 5 ahead, 1 unit tall: with a
    // 60 degree view that is about a sixth of the screen's height.
    const std::filesystem::path scene = dir_ / "world_text.json";
    std::ofstream(scene) << R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "isMain": true, "fieldOfView": 60, "backgroundColor": "#101020"}]},
        {"name": "Score", "position": [0, 0, 5], "components": [{"type": "WorldText", "text": "+64", "color": "#ff2020", "height": 1}]}
    ]})";
    const std::filesystem::path shot = dir_ / "shot.png";
    const std::string arguments = "--window 400x600 --frames 5 --scene " + scene.string() + " --data-dir " +
                                  (dir_ / "data").string() + " --screenshot 3:" + shot.string();
    ASSERT_EQ(test_support::RunMergeshotQuietly(arguments), 0) << arguments;

    const test_support::Png png = test_support::Png::Load(shot.string());
    const int width = png.width, height = png.height;
    const unsigned char* rgb = png.empty() ? nullptr : png.rgb.data();
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(width, 400);
    // The ink fills a band about 1/5.8 of the height, centred on the screen.
    const int band = static_cast<int>(height / 5.8f);
    const int inside = RedPixels(rgb, width, 100, 300, height / 2 - band / 2, height / 2 + band / 2);
    const int above = RedPixels(rgb, width, 0, width, 0, height / 2 - band);
    const int below = RedPixels(rgb, width, 0, width, height / 2 + band, height);
    EXPECT_GT(inside, 800) << "the text is drawn at its point";
    EXPECT_EQ(above + below, 0) << "and no taller than authored";
}

}  // namespace
