// Balls are drawn where they are, as big as they are and in the shape they are squashed to, and
// the nearer of two balls that cut into each other shows: every pixel of a shot is checked
// against where the camera's ray through it meets the balls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/window.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

// Runs the program on a small scene, takes a screenshot and compares it pixel by pixel with rays
// cast here. The camera constants and kBalls feed both sides: Scene writes them as JSON for the
// program, and the test builds its own matrices from them. Hit finds which ball a pixel's ray
// should meet first, and Classify reduces the pixel drawn there to a coarse colour. Mismatches are
// counted per ball and for the backdrop, then held against a limit that grows with the length of
// the outlines.
constexpr int kWidth = 640, kHeight = 480;
// The view is left-handed and looks along +z. Tilted down 16 degrees from a height of 2.4, the
// centre ray is at a height of about 0.4 when it reaches z = 0, where the balls are.
const engine::Vec3 kCameraPosition(0, 2.4f, -7);
const engine::Vec3 kCameraRotation(16, 0, 0);
constexpr float kFieldOfView = 40;

// Rotation is in degrees. The mesh has unit diameter, so scale gives the ball's diameters along
// its own axes.
struct Ball {
    const char* name;
    // The test takes ball_0 as yellow and any other name as purple, so a third colour would need
    // changes in Seen, Classify and the comparison.
    const char* material;  // yellow or purple
    engine::Vec3 position, rotation, scale;
};

// clang-format off
const Ball kBalls[] = {
    {"round",                         "ball_0", {-2.8f, 0.5f, 0},   {0, 0, 0},   {1, 1, 1}},
    {"squashed flat and tipped over",  "ball_4", {-1.0f, 0.9f, 0},   {0, 0, 35},  {1.6f, 0.45f, 1.4f}},
    {"stretched towards the camera",  "ball_0", {0.7f, 0.6f, -0.5f}, {0, 20, 0},  {0.7f, 0.7f, 1.9f}},
    // Two balls that cut into each other: the curve where they meet is the depth test's.
    {"cut into by its neighbour",     "ball_4", {2.3f, 1.3f, 0.3f},  {0, 0, 0},   {1.2f, 1.2f, 1.2f}},
    {"cutting into its neighbour",    "ball_0", {2.8f, 1.5f, -0.2f}, {0, 0, 0},   {1, 1, 1}},
};
// clang-format on

std::string Vector(const engine::Vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The camera comes first and each ball brings its own leading comma, which keeps the list valid
// JSON. The background #f0f0f0 is 240 in each channel, the value Classify looks for.
std::string Scene() {
    std::string objects = R"({"name": "Camera", "position": )" + Vector(kCameraPosition) +
                          R"(, "rotation": )" + Vector(kCameraRotation) + R"(, "components": [
        {"type": "Camera", "isMain": true, "fieldOfView": )" +
                          std::to_string(kFieldOfView) + R"(, "backgroundColor": "#f0f0f0"}]})";
    for (const Ball& ball : kBalls)
        objects +=
            std::string(R"(, {"name": ")") + ball.name + R"(", "position": )" + Vector(ball.position) +
            R"(, "rotation": )" + Vector(ball.rotation) + R"(, "scale": )" + Vector(ball.scale) +
            R"(, "components": [{"type": "MeshRenderer", "mesh": "Sphere", "sharedMaterial": "board/materials/)" +
            ball.material + R"(.json"}]})";
    return R"({"objects": [)" + objects + "]}";
}

// Read from the right: scale, then turn, then move. Scaling first squashes the ball along its own
// axes, before it is tipped over.
engine::Mat4 ModelOf(const Ball& ball) {
    return glm::translate(engine::Mat4(1.0f), ball.position) *
           glm::mat4_cast(engine::EulerDegrees(ball.rotation)) * glm::scale(engine::Mat4(1.0f), ball.scale);
}

// How far along the ray (origin + t * direction) it first meets the ball, if it does: the ball is
// a sphere of unit diameter under its model matrix.
std::optional<float> Hit(const Ball& ball, const engine::Vec3& origin, const engine::Vec3& direction) {
    const engine::Mat4 inverse = glm::inverse(ModelOf(ball));
    // The ray is moved into the ball's space, where the ball is a plain sphere of radius 0.5. The
    // direction has w = 0, so it is not shifted, and it is not normalised, so t means the same for
    // every ball and can be compared between them.
    const engine::Vec3 o(inverse * engine::Vec4(origin, 1)), d(inverse * engine::Vec4(direction, 0));
    // Solves a*t*t + 2*b*t + c = 0. From (0, 0, -2) along (0, 0, 1), a = 1, b = -2 and c = 3.75,
    // so reach is 0.25 and t is 1.5, at the near side z = -0.5.
    const float a = glm::dot(d, d), b = glm::dot(o, d), c = glm::dot(o, o) - 0.25f;
    const float reach = b * b - a * c;
    if (reach < 0) return std::nullopt;
    // The smaller root is where the ray enters the ball; the larger one is where it leaves.
    return (-b - std::sqrt(reach)) / a;
}

enum class Seen { Backdrop, Yellow, Purple, Unsure };

Seen Classify(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    // Has to come before the highlight test, since 240 in each channel is also above 185.
    if (std::abs(r - 240) <= 3 && std::abs(g - 240) <= 3 && std::abs(b - 240) <= 3) return Seen::Backdrop;
    if (std::min({r, g, b}) > 185) return Seen::Unsure;  // the highlight, white on either colour
    if (g - b > 40) return Seen::Yellow;
    if (b - g > 40) return Seen::Purple;
    return Seen::Unsure;
}

class SphereOutlineWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    }
    test_support::TempDir dir_{"sphere-outline"};
};

TEST_F(SphereOutlineWindow, EveryPixelShowsTheNearestBallItsRayMeets) {
    const std::filesystem::path scene = dir_ / "balls.json", shot = dir_ / "balls.png";
    // The temporary stream closes at the end of this statement, so the scene is fully written
    // before the program reads it.
    std::ofstream(scene) << Scene();
    const std::string arguments = "--window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                  " --frames 3 --scene " + scene.string() + " --data-dir " +
                                  (dir_ / "data").string() + " --screenshot 2:" + shot.string();
    ASSERT_EQ(test_support::RunMergeshotQuietly(arguments), 0) << arguments;
    const test_support::Png png = test_support::Png::Load(shot.string());
    const int width = png.width, height = png.height;
    const unsigned char* rgb = png.empty() ? nullptr : png.rgb.data();
    ASSERT_TRUE(rgb && width == kWidth && height == kHeight) << "no " << kWidth << "x" << kHeight << " shot";

    const engine::Mat4 view = glm::inverse(glm::translate(engine::Mat4(1.0f), kCameraPosition) *
                                           glm::mat4_cast(engine::EulerDegrees(kCameraRotation)));
    // Takes points from clip space back to the world. The NO projection has depth running from -1
    // to 1, which is why the near and far points below use those values.
    const engine::Mat4 unproject =
        glm::inverse(glm::perspectiveLH_NO(glm::radians(kFieldOfView), static_cast<float>(kWidth) / kHeight,
                                           0.3f, 100.0f) *
                     view);
    constexpr std::size_t kCount = std::size(kBalls);
    std::vector<int> expected(kCount, 0), wrong(kCount, 0);
    int backdropWrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rays go through pixel centres, hence the half: column 0 gives 0.5 * 2 / 640 - 1,
            // about -0.998. Rows count down from the top while ndcY points up, so y is flipped.
            const float ndcX = 2 * (static_cast<float>(x) + 0.5f) / kWidth - 1;
            const float ndcY = 1 - 2 * (static_cast<float>(y) + 0.5f) / kHeight;
            const engine::Vec4 nearPoint = unproject * engine::Vec4(ndcX, ndcY, -1, 1);
            const engine::Vec4 farPoint = unproject * engine::Vec4(ndcX, ndcY, 1, 1);
            const engine::Vec3 origin = engine::Vec3(nearPoint) / nearPoint.w;
            // Left at full length, from the near plane to the far one, so t runs from 0 to 1
            // between them.
            const engine::Vec3 direction = engine::Vec3(farPoint) / farPoint.w - origin;
            std::optional<std::size_t> nearest;
            float nearestT = 0;
            for (std::size_t i = 0; i < kCount; ++i)
                if (const auto t = Hit(kBalls[i], origin, direction); t && (!nearest || *t < nearestT)) {
                    nearest = i;
                    nearestT = *t;
                }
            const Seen seen = Classify(rgb + (y * width + x) * 3);
            if (!nearest) {
                // Stricter than for a ball: an Unsure pixel counts as wrong here too.
                backdropWrong += seen != Seen::Backdrop;
                continue;
            }
            ++expected[*nearest];
            const Seen colour =
                std::string(kBalls[*nearest].material) == "ball_0" ? Seen::Yellow : Seen::Purple;
            // The two balls that cut into each other differ in colour, so showing the farther one
            // counts as a mismatch. Unsure pixels are let through because highlights hide the
            // colour.
            wrong[*nearest] += seen != colour && seen != Seen::Unsure;
        }

    int outlines = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        // Without this, a ball outside the picture would have no wrong pixels and pass unseen.
        ASSERT_GT(expected[i], 1500) << kBalls[i].name << " is in the picture";
        // Only a pixel on the very edge may go either way, and few do: a tenth of the outline.
        const int outline = static_cast<int>(2 * std::sqrt(3.1416f * static_cast<float>(expected[i])));
        EXPECT_LE(wrong[i], outline / 10)
            << kBalls[i].name << ": " << wrong[i] << " of " << expected[i] << " pixels";
        outlines += outline;
    }
    EXPECT_LE(backdropWrong, outlines / 10) << "pixels painted where no ball is";
}

}  // namespace
