/*
 * Checks how canvas scale, anchors, pivot, offset and local scale turn into rectangles, both in
 * local units and in screen pixels. The fixture owns a scene with one canvas at its root, and
 * tests hang elements under it, set the screen size and compare the computed rectangles. Screen
 * size is global state in Input, so the fixture sets it on entry and puts it back on exit.
 * Expected values follow from a 1080x1920 reference, the size at which the scale is 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

namespace {

// Compares the four numbers separately, so a failure shows which one is off. The tolerance absorbs
// float rounding from multiplying and dividing by the canvas scale.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

class UiLayout : public ::testing::Test {
protected:
    UiLayout() { Input::SetScreenSize({1080, 1920}); }
    // The size outlives the fixture, so a test that ends on a small screen must not pass it on to
    // the next one.
    ~UiLayout() override { Input::SetScreenSize({1080, 1920}); }

    // Adds a child object under the parent and fills in its layout fields. The returned reference
    // is good for as long as the scene keeps that object.
    RectTransform& Element(SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                           Vec2 size) {
        auto& rect = scene.CreateObject("element", &parent.transform()).AddComponent<RectTransform>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = pivot;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    // Declaration order matters here: root is created from scene and canvas from root, and members
    // are initialised from top to bottom.
    Scene scene;
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
};

// Size is the anchor span times the parent size plus sizeDelta. The pivot sits at the same
// fraction of the anchor span, moved by the position, and the minimum corner lies pivot times size
// below it. For the top-right case the anchor is (1080, 1920), the offset takes it to (1060,
// 1890), and a full 100x50 below that is (960, 1840). With a margin, 1080 - 100 leaves 980, and
// 540 - 490 puts the left edge at 50.
TEST_F(UiLayout, AnchorsPivotAndCanvasScaleGiveTheScreenRectangle) {
    struct Case {
        std::string name;
        Vec2 screen;
        float match;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;  // pixels
    };
    const Vec2 mid{0.5f, 0.5f};
    const std::vector<Case> cases{
        {"fixed size at the centre",
         {1080, 1920},
         0.5f,
         mid,
         mid,
         mid,
         {0, 0},
         {200, 100},
         {{440, 910}, {200, 100}}},
        {"offset from the centre",
         {1080, 1920},
         0.5f,
         mid,
         mid,
         mid,
         {100, -50},
         {200, 100},
         {{540, 860}, {200, 100}}},
        {"stretched with a margin",
         {1080, 1920},
         0.5f,
         {0, 0},
         {1, 1},
         mid,
         {0, 0},
         {-100, -100},
         {{50, 50}, {980, 1820}}},
        {"pinned to the top-right corner",
         {1080, 1920},
         0.5f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {100, 50},
         {{960, 1840}, {100, 50}}},
        {"bottom-left pivot on a bottom-left anchor",
         {1080, 1920},
         0.5f,
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 100},
         {{10, 20}, {100, 100}}},
        {"stretched along the bottom edge",
         {1080, 1920},
         0.5f,
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 40},
         {-40, 120},
         {{20, 40}, {1040, 120}}},
        {"half-size screen halves every pixel",
         {540, 960},
         0.5f,
         mid,
         mid,
         mid,
         {100, -50},
         {200, 100},
         {{270, 430}, {100, 50}}},
        {"half-size screen keeps a stretch whole",
         {540, 960},
         0.5f,
         {0, 0},
         {1, 1},
         mid,
         {0, 0},
         {-100, -100},
         {{25, 25}, {490, 910}}},
        // 1920x1080 is 16/9 wider and 9/16 shorter than the reference: an even blend scales by 1.
        {"landscape, even blend",
         {1920, 1080},
         0.5f,
         mid,
         mid,
         mid,
         {0, 0},
         {200, 100},
         {{860, 490}, {200, 100}}},
        {"landscape, matching the width",
         {1920, 1080},
         0.0f,
         mid,
         mid,
         mid,
         {0, 0},
         {180, 90},
         {{800, 460}, {320, 160}}},
        {"landscape, matching the height",
         {1920, 1080},
         1.0f,
         {0, 0},
         {1, 1},
         mid,
         {0, 0},
         {0, 0},
         {{0, 0}, {1920, 1080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen and match must both be in place before the rectangles are read, since the
        // expected pixels depend on the scale they produce.
        Input::SetScreenSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        RectTransform& rect = Element(root, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rect.screenRect(), c.expected);
        // In canvas units the rectangle is the same on every screen.
        const float scale = canvas.scaleFactor();
        // Dividing by the scale undoes the pixel conversion. Matching the width in landscape, the
        // scale is 1920 / 1080, so 320x160 pixels come back as the authored 180x90.
        ExpectRect(rect.rect(), {c.expected.min / scale, c.expected.size / scale});
        // Clears the canvas for the next case; rect refers to a destroyed component from here on.
        scene.DestroyImmediate(rect.gameObject());
    }
}

// The width and height ratios are blended as logarithms. At 2160x1920 they are 2 and 1, so an even
// blend gives the square root of 2, where a linear one would give 1.5. At 540x960 both ratios are
// 0.5 and the match value makes no difference. An empty screen has no usable ratio and is expected
// to give 1.
TEST_F(UiLayout, CanvasScaleFactorBlendsWidthAndHeightLogarithmically) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    for (const Case& c : std::vector<Case>{{{1080, 1920}, 0.5f, 1},
                                           {{540, 960}, 0.3f, 0.5f},
                                           {{2160, 1920}, 0.0f, 2},
                                           {{2160, 1920}, 1.0f, 1},
                                           {{2160, 1920}, 0.5f, 1.41421356f},
                                           {{0, 0}, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        Input::SetScreenSize(c.screen);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
    }
    Input::SetScreenSize({540, 960});
    // The canvas measures itself in its own units: 540 pixels at scale 0.5 are 1080 units.
    ExpectRect(canvas.rect(), {{0, 0}, {1080, 1920}});
}

// Expanding, the canvas holds the whole reference on any screen: the smaller ratio wins.
TEST_F(UiLayout, AnExpandingCanvasIsNeverSmallerThanItsReference) {
    // At 720x1600 the ratios are 0.667 and 0.833; dividing by the smaller gives 1080x2400, which
    // keeps the full width and gains height.
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    struct Case {
        Vec2 screen;
        Vec2 expectedCanvas;
    };
    // clang-format off
    for (const Case& c : std::vector<Case>{{{1080, 1920}, {1080, 1920}},
                                           {{1080, 2400}, {1080, 2400}},
                                           {{720, 1600}, {1080, 2400}},
                                           {{1080, 1080}, {1920, 1920}},
                                           {{1920, 1080}, {3413.333f, 1920}}}) {
        // clang-format on
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Input::SetScreenSize(c.screen);
        EXPECT_NEAR(canvas.rect().size.x, c.expectedCanvas.x, 0.01f);
        EXPECT_NEAR(canvas.rect().size.y, c.expectedCanvas.y, 0.01f);
    }
}

// Each rect() is measured from the parent's minimum corner in canvas units, while screenRect()
// adds up the corners of the ancestors and applies the scale. The badge starts at 40 + 500 + 450 =
// 990 units across, which is 495 pixels at scale 0.5.
TEST_F(UiLayout, NestedElementsLayOutInsideTheirParent) {
    Input::SetScreenSize({540, 960});
    RectTransform& panel = Element(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    RectTransform& quarter = Element(panel.gameObject(), {0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // An object without a RectTransform in between passes its parent's rectangle through.
    SceneObject& group = scene.CreateObject("group", &quarter.transform());
    // The group adds no offset of its own, so the badge hangs from the top-right corner of the
    // 500x920 quarter: 500 - 50 and 920 - 50.
    RectTransform& badge = Element(group, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});

    ExpectRect(panel.rect(), {{40, 40}, {1000, 1840}});
    ExpectRect(quarter.rect(), {{500, 0}, {500, 920}});
    ExpectRect(quarter.screenRect(), {{270, 20}, {250, 460}});
    ExpectRect(badge.rect(), {{450, 870}, {50, 50}});
    ExpectRect(badge.screenRect(), {{495, 455}, {25, 25}});
}

// The box's pivot stays at (540, 960) while its size grows to 200x300, which moves the minimum
// corner to (440, 810). Its own rect() includes that scale, but a child's rect() does not include
// its parent's. On screen the corner starts at 440 + 90 * 2 = 620 and 810 + 90 * 3 = 1080.
TEST_F(UiLayout, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    RectTransform& box = Element(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    box.transform().SetLocalScale({2, 3, 1});
    RectTransform& corner = Element(box.gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});

    ExpectRect(box.rect(), {{440, 810}, {200, 300}});
    ExpectRect(box.screenRect(), {{440, 810}, {200, 300}});
    ExpectRect(corner.rect(), {{90, 90}, {10, 10}});  // in the box's own, unscaled units
    ExpectRect(corner.screenRect(), {{620, 1080}, {20, 30}});

    Input::SetScreenSize({540, 960});
    // Local scale and canvas scale multiply, so halving the screen halves the position and size of
    // the scaled child too.
    ExpectRect(corner.screenRect(), {{310, 540}, {10, 15}});
}

TEST_F(UiLayout, ARectTransformOnTheCanvasCoversTheWholeCanvas) {
    Input::SetScreenSize({540, 960});
    RectTransform& own = root.AddComponent<RectTransform>();
    own.sizeDelta = {10, 10};  // ignored: the canvas decides its own rectangle
    ExpectRect(own.rect(), {{0, 0}, {1080, 1920}});
    ExpectRect(own.screenRect(), {{0, 0}, {540, 960}});
}

}  // namespace
