// The widget gallery in a real window: the slider, dragged by a scripted pointer, changes the
// fill, the percentage, the colour band and the ring that are bound to its variable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/scene_object.h"
#include "platform/sdl/window.h"
#include "platform/ui/rect_transform.h"
#include "support/game_under_test.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

using engine::Vec2;

struct Rgb {
    int r, g, b;
    bool Near(int hex, int tolerance = 10) const {
        return std::abs(r - ((hex >> 16) & 255)) <= tolerance &&
               std::abs(g - ((hex >> 8) & 255)) <= tolerance && std::abs(b - (hex & 255)) <= tolerance;
    }
};

std::ostream& operator<<(std::ostream& out, const Rgb& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Pixels addressed like the engine's screen: origin at the bottom-left.
struct Shot : test_support::Png {
    static Shot Load(const std::string& path) { return {test_support::Png::Load(path)}; }
    Rgb At(Vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = height - 1 - std::clamp(static_cast<int>(p.y), 0, height - 1);
        const unsigned char* at = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
        return {at[0], at[1], at[2]};
    }
};

constexpr int kTrack = 0x2b3154, kFill = 0x4cc38a, kHandle = 0xf5f7ff, kOrange = 0xff9f43, kGreen = 0x4cc38a;

class WidgetGallery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    }

    int Run(const std::string& arguments) {
        return test_support::RunMergeshotQuietly("--window 540x960 --scene scenes/widgets.json --data-dir " +
                                                 (dir_ / "data").string() + " " + arguments);
    }

    // Where an element of the gallery is on a screen of the shot's size, as the engine lays it out.
    engine::Rect RectOf(const Shot& shot, const std::string& name) {
        test_support::GameUnderTest probe("gallery-probe");
        AppOptions options = probe.Options();
        options.scenePath = "scenes/widgets.json";
        options.screenWidth = shot.width;
        options.screenHeight = shot.height;
        probe.Start(options);
        for (const auto& child : probe.scene().FindObject("Gallery")->children())
            if (child->name() == name) return child->GetComponent<engine::RectTransform>()->screenRect();
        ADD_FAILURE() << "no " << name << " in the gallery";
        return {};
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    test_support::TempDir dir_{"gallery"};
};

TEST_F(WidgetGallery, DraggingTheSliderChangesEverythingBoundToItsValue) {
    ASSERT_EQ(Run("--frames 40 --screenshot 30:" + Path("before.png")), 0);
    const Shot before = Shot::Load(Path("before.png"));
    ASSERT_GT(before.width, 0);

    const engine::Rect slider = RectOf(before, "Slider"), fill = RectOf(before, "FillBar"),
                       band = RectOf(before, "Band"), percent = RectOf(before, "Percentage"),
                       steps = RectOf(before, "Steps");
    auto along = [](const engine::Rect& r, float t) { return Vec2(r.min.x + r.size.x * t, r.center().y); };

    // Press on the slider at a quarter, drag to nine tenths, let go; the fill eases after it.
    const Vec2 from = along(slider, 0.25f), to = along(slider, 0.9f);
    std::ofstream(Path("drag.json")) << "[{\"frame\": 5, \"type\": \"down\", \"x\": " << from.x
                                     << ", \"y\": " << from.y
                                     << "}, {\"frame\": 8, \"type\": \"move\", \"x\": " << (from.x + to.x) / 2
                                     << ", \"y\": " << from.y
                                     << "}, {\"frame\": 11, \"type\": \"move\", \"x\": " << to.x
                                     << ", \"y\": " << to.y
                                     << "}, {\"frame\": 14, \"type\": \"up\", \"x\": " << to.x
                                     << ", \"y\": " << to.y << "}]";
    ASSERT_EQ(Run("--frames 70 --input " + Path("drag.json") + " --screenshot 60:" + Path("after.png")), 0);
    const Shot after = Shot::Load(Path("after.png"));

    // The handle followed the pointer.
    EXPECT_TRUE(before.At(to).Near(kTrack)) << before.At(to);
    EXPECT_TRUE(after.At(to).Near(kHandle)) << after.At(to);
    // The fill bar went from a quarter to nine tenths.
    const Vec2 fillAt = along(fill, 0.7f);
    EXPECT_TRUE(before.At(fillAt).Near(kTrack)) << before.At(fillAt);
    EXPECT_TRUE(after.At(fillAt).Near(kFill)) << after.At(fillAt);
    // The colour band moved from the second colour to the last.
    EXPECT_TRUE(before.At(band.center()).Near(kOrange)) << before.At(band.center());
    EXPECT_TRUE(after.At(band.center()).Near(kGreen)) << after.At(band.center());
    // The animator eased from its second step to its last, whose bar is green and larger.
    const Vec2 edge = steps.center() + Vec2(steps.size.x * 0.4f, 0);
    EXPECT_TRUE(before.At(steps.center()).Near(kOrange)) << before.At(steps.center());
    EXPECT_TRUE(after.At(steps.center()).Near(kGreen)) << after.At(steps.center());
    EXPECT_FALSE(before.At(edge).Near(kOrange)) << before.At(edge);
    EXPECT_TRUE(after.At(edge).Near(kGreen)) << after.At(edge);
    // The percentage reads differently: its pixels changed.
    int changed = 0;
    for (float y = percent.min.y; y < percent.min.y + percent.size.y; y += 2)
        for (float x = percent.min.x; x < percent.min.x + percent.size.x * 0.5f; x += 2) {
            const Rgb a = before.At({x, y}), b = after.At({x, y});
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
    EXPECT_GT(changed, 50);
}

}  // namespace
