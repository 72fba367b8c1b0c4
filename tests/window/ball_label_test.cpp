// A ball's number stays whole and in front of its own ball however the ball is squashed or
// stretched: the same balls drawn round and then squashed show the same numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/window.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

constexpr int kWidth = 900, kHeight = 500;

struct Shape {
    const char* name;
    float x, y, z;  // the visual's scale; about the volume of a round ball in every row
};

// clang-format off
const Shape kShapes[] = {
    {"squashed flat by a landing",  1.55f, 0.42f, 1.55f},
    {"stretched tall by a hop",     0.72f, 1.9f,  0.72f},
    {"stretched towards the camera", 0.75f, 0.75f, 1.8f},
};
// clang-format on

// Three "2" balls in a row on the ground, seen from above and in front like the game's camera.
std::string Scene(bool squashed) {
    std::string balls;
    for (int i = 0; i < 3; ++i) {
        const Shape& s = kShapes[i];
        const std::string scale = squashed ? "[" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
                                                 std::to_string(s.z) + "]"
                                           : "[1, 1, 1]";
        balls += R"(, {"name": "Ball)" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(2.6f * (i - 1)) + R"(, 0.5, 0], "children": [{"name": "Visual", "scale": )" +
                 scale + R"(, "children": [
            {"name": "Body", "scale": [0.96, 0.96, 0.96], "components": [{"type": "MeshRenderer", "mesh": "Sphere",
             "sharedMaterial": "board/materials/ball_0.json"}]},
            {"name": "Label", "position": [0, 0, -0.5], "scale": [0.62, 0.62, 1], "components": [{"type": "MeshRenderer",
             "mesh": "Quad", "sortingOrder": 1, "sharedMaterial": "board/materials/label_0.json"}]}]}]})";
    }
    return R"({"objects": [{"name": "Camera", "position": [0, 2.4, -7], "rotation": [16, 0, 0], "components": [
        {"type": "Camera", "isMain": true, "fieldOfView": 40, "backgroundColor": "#f0f0f0"}]})" +
           balls + "]}";
}

// Where the label's dark ink is drawn in one third of the shot.
struct Ink {
    int count = 0, left = kWidth, right = -1, top = kHeight, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

class BallLabelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    }

    // The ink of each ball's label, left to right, in a shot of the scene.
    std::vector<Ink> Shoot(bool squashed) {
        const std::string name = squashed ? "squashed" : "round";
        const std::filesystem::path scene = dir_ / (name + ".json"), shot = dir_ / (name + ".png");
        std::ofstream(scene) << Scene(squashed);
        const std::string arguments = "--window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                      " --frames 4 --scene " + scene.string() + " --data-dir " +
                                      (dir_ / "data").string() + " --screenshot 3:" + shot.string();
        EXPECT_EQ(test_support::RunMergeshotQuietly(arguments), 0) << arguments;
        const test_support::Png png = test_support::Png::Load(shot.string());
        const int width = png.width, height = png.height;
        const unsigned char* rgb = png.empty() ? nullptr : png.rgb.data();
        std::vector<Ink> inks(3);
        if (!rgb || width != kWidth || height != kHeight) {
            ADD_FAILURE() << "no " << kWidth << "x" << kHeight << " shot of the " << name << " balls";
            return inks;
        }
        // The label's colour, #1B1B2F, dark on the yellow ball and the pale backdrop.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = rgb + (y * width + x) * 3;
                if (std::abs(p[0] - 0x1b) > 24 || std::abs(p[1] - 0x1b) > 24 || std::abs(p[2] - 0x2f) > 24)
                    continue;
                Ink& ink = inks[static_cast<std::size_t>(std::min(2, x * 3 / width))];
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        return inks;
    }

    test_support::TempDir dir_{"ball-label"};
};

TEST_F(BallLabelWindow, TheNumberIsWholeAndInFrontOfItsBallHoweverTheBallIsSquashed) {
    const std::vector<Ink> round = Shoot(false), squashed = Shoot(true);
    for (int i = 0; i < 3; ++i) {
        const Ink& r = round[static_cast<std::size_t>(i)];
        const Ink& s = squashed[static_cast<std::size_t>(i)];
        ASSERT_GT(r.height(), 30) << "the round ball's label shows, column " << i;
        // The same number in the same place: a little nearer the camera at most, never cut.
        EXPECT_GE(s.count, r.count * 9 / 10) << kShapes[i].name;
        EXPECT_NEAR(s.height(), r.height(), r.height() / 8.0) << kShapes[i].name;
        EXPECT_NEAR(s.width(), r.width(), r.width() / 8.0) << kShapes[i].name;
        EXPECT_NEAR(s.top + s.bottom, r.top + r.bottom, r.height() / 4.0) << kShapes[i].name;
        EXPECT_NEAR(s.left + s.right, r.left + r.right, r.width() / 4.0) << kShapes[i].name;
    }
}

}  // namespace
