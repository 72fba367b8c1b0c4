// Screen pixels and UI local space: what bubbles and flying coins are placed by, on phones of
// every shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_coordinates.h"

using namespace engine;

namespace {

void ExpectPoint(Vec2 actual, Vec2 expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << where;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << where;
}

class UiCoordinates : public ::testing::TestWithParam<Vec2> {
protected:
    UiCoordinates() { Input::SetScreenSize(GetParam()); }
    ~UiCoordinates() override { Input::SetScreenSize({1080, 1920}); }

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

    std::string Where() const {
        return std::to_string(static_cast<int>(GetParam().x)) + "x" +
               std::to_string(static_cast<int>(GetParam().y));
    }

    Scene scene;
    SceneObject& root = scene.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
};

TEST_P(UiCoordinates, ScreenPointsRoundTripThroughNestedScaledElements) {
    // A stretched panel in the top half, a corner badge in it, scaled up like a pulsing counter.
    RectTransform& panel = Element(root, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    RectTransform& badge = Element(panel.gameObject(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 120});
    badge.transform().SetLocalScale({1.5f, 1.5f, 1});
    const Vec2 screen = GetParam();
    for (const Vec2 point : {Vec2(0, 0), Vec2(screen.x * 0.25f, screen.y * 0.8f), screen}) {
        ExpectPoint(LocalToScreenPoint(badge.gameObject(), ScreenPointToLocal(badge.gameObject(), point)),
                    point, Where());
        ExpectPoint(LocalToScreenPoint(panel.gameObject(), ScreenPointToLocal(panel.gameObject(), point)),
                    point, Where());
    }
    // The badge's local origin is its pivot, its top-right corner.
    const Rect r = badge.screenRect();
    ExpectPoint(PivotScreenPoint(badge.gameObject()), r.min + r.size, Where());
    ExpectPoint(ScreenCenter(badge.gameObject()), r.center(), Where());
    // One local unit is one canvas unit times the scales above.
    const Vec2 step =
        LocalToScreenPoint(badge.gameObject(), {10, 0}) - LocalToScreenPoint(badge.gameObject(), {0, 0});
    EXPECT_NEAR(step.x, 10 * 1.5f * canvas.scaleFactor(), 1e-3f) << Where();
}

TEST_P(UiCoordinates, AnElementPlacedAtAPixelStandsThereWhateverItsAnchors) {
    RectTransform& container = Element(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const Vec2 screen = GetParam();
    const Vec2 target(screen.x * 0.3f, screen.y * 0.7f);
    struct Anchors {
        Vec2 min, max, pivot;
    };
    for (const Anchors a : {Anchors{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                            Anchors{{0, 0}, {0, 0}, {0, 0}}, Anchors{{1, 0}, {1, 1}, {0.2f, 0.9f}}}) {
        RectTransform& bubble = Element(container.gameObject(), a.min, a.max, a.pivot, {0, 0}, {200, 80});
        PlaceAtScreenPoint(bubble, target);
        ExpectPoint(PivotScreenPoint(bubble.gameObject()), target, Where());
        // Local positions go through the parent: moving by a local offset moves by that many
        // canvas units.
        const Vec2 local = LocalPositionOf(bubble);
        SetLocalPosition(bubble, local + Vec2(0, 100));
        ExpectPoint(PivotScreenPoint(bubble.gameObject()), target + Vec2(0, 100 * canvas.scaleFactor()),
                    Where());
    }
}

TEST_P(UiCoordinates, TheCentreOfTheCanvasIsTheCentreOfTheScreen) {
    ExpectPoint(ScreenCenter(root), GetParam() * 0.5f, Where());
    RectTransform& middle = Element(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    ExpectPoint(ScreenPointToLocal(middle.gameObject(), GetParam() * 0.5f), {0, 0}, Where());
}

// Portrait phones tall and short, a tablet, a landscape window and a tiny one.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, UiCoordinates,
                         ::testing::Values(Vec2(1080, 1920), Vec2(1080, 2400), Vec2(1536, 2048),
                                           Vec2(1920, 1080), Vec2(320, 480)));

}  // namespace
