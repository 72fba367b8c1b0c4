/*
 * Drives toggles and sliders through a scripted pointer and through direct calls, and records what
 * their change events report. A test schedules pointer steps for coming frames, then runs the
 * scene for enough frames to play them; Input polls the script, and the components react as the
 * scene updates. Frame numbers come from a global counter, so steps are placed relative to the
 * current frame. The script is registered with Input as a raw pointer and must be detached before
 * it dies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A pointer that can also move while held, which a drag needs.
class DragScript final : public InputSource {
public:
    // Steps are keyed by frame, so a second step for the same frame replaces the first.
    void Press(std::uint64_t frame, Vec2 p) { steps_[frame] = {Kind::Press, p}; }
    void MoveTo(std::uint64_t frame, Vec2 p) { steps_[frame] = {Kind::Move, p}; }
    void Release(std::uint64_t frame, Vec2 p) { steps_[frame] = {Kind::Release, p}; }

    // A frame without a step leaves the state as it was, which keeps a held pointer held and in
    // place. A move changes the position alone. Nothing here resets down or up, so the caller has
    // to clear them between frames.
    void Poll(std::uint64_t frame, PointerState& state) override {
        auto it = steps_.find(frame);
        if (it == steps_.end()) return;
        state.position = it->second.position;
        if (it->second.kind == Kind::Press) state.down = state.held = true;
        if (it->second.kind == Kind::Release) {
            state.up = true;
            state.held = false;
        }
    }

private:
    enum class Kind { Press, Move, Release };
    struct Step {
        Kind kind;
        Vec2 position;
    };
    std::map<std::uint64_t, Step> steps_;
};

class UiSelectables : public ::testing::Test {
protected:
    UiSelectables() {
        Input::SetScreenSize({1080, 1920});
        // Input keeps the address of a member, which is already constructed when this body runs.
        Input::SetSource(&pointer);
    }
    // The destructor body runs before the members are destroyed, so Input lets go of the script
    // while it still exists.
    ~UiSelectables() override { Input::SetSource(nullptr); }

    // The first frame the next Run will play, plus an optional distance. The counter carries on
    // from one test to the next, so fixed frame numbers would not work.
    static std::uint64_t Next(std::uint64_t ahead = 0) { return Time::frameCount() + 1 + ahead; }

    // An element with an image at `area` on the canvas (pixels: the canvas is at scale 1).
    SceneObject& Element(SceneObject& parent, const std::string& name, Rect area) {
        SceneObject& object = scene.CreateObject(name, &parent.transform());
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot in the parent's bottom-left corner, the position is the area's
        // minimum corner and sizeDelta is its plain size.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = area.min;
        rect.sizeDelta = area.size;
        object.AddComponent<Image>();
        return object;
    }

    // Press and release need a frame each, and running two frames uses up both steps, so the next
    // tap starts clean.
    void Tap(Vec2 p) {
        pointer.Press(Next(), p);
        pointer.Release(Next(1), p);
        scene.Run(2, kFrame);
    }

    DragScript pointer;
    Scene scene;
    // The initialiser adds the Canvas component before the reference is bound. It uses scene,
    // which must stay declared above it.
    SceneObject& canvas = [this]() -> SceneObject& {
        SceneObject& o = scene.CreateObject("canvas");
        o.AddComponent<Canvas>();
        return o;
    }();
};

// The toggle starts on, so the first tap turns it off. Its graphic is shown or hidden along with
// the value, including after a silent change.
TEST_F(UiSelectables, ToggleFlipsOnClickAndNotifiesOnlyRealChanges) {
    SceneObject& object = Element(canvas, "toggle", {{0, 0}, {100, 100}});
    Image& check = *Element(object, "check", {{10, 10}, {80, 80}}).GetComponent<Image>();
    auto& toggle = object.AddComponent<Toggle>();
    toggle.graphic = &check;
    std::vector<bool> heard;
    toggle.onValueChanged.listeners().Add([&](bool on) { heard.push_back(on); });

    Tap({50, 50});  // on the check mark: the toggle above it takes the click
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());

    toggle.SetIsOn(true);  // no change, no notification
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    toggle.SetIsOn(true);
    // The three entries come from the two taps and the last SetIsOn; the repeated true and the
    // silent false left no trace.
    EXPECT_THAT(heard, ElementsAre(false, true, true));

    toggle.interactable = false;
    // This point lies outside the check mark, which starts at (10, 10), so the tap lands on the
    // toggle's own image.
    Tap({5, 5});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UiSelectables, SliderValueStaysInItsRange) {
    auto& slider = Element(canvas, "slider", {{0, 0}, {100, 10}}).AddComponent<Slider>();
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    for (const Case& c : std::vector<Case>{{0, 1, false, 0.25f, 0.25f},
                                           {0, 1, false, -3, 0},
                                           {0, 1, false, 7, 1},
                                           {0, 10, true, 3.4f, 3},
                                           {0, 10, true, 3.6f, 4},
                                           {0, 10, true, 2.5f, 2},  // halves go to the even neighbour
                                           {0, 10, true, 11.2f, 10},
                                           {5, -5, false, 7, 5},  // a reversed range still bounds it
                                           {-5, 5, false, -7, -5}}) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.min << ", " << c.max << "] " << c.whole << " set " << c.set);
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.whole;
        slider.SetValueWithoutNotify(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected);
    }

    slider.minValue = 0;
    slider.maxValue = 100;
    slider.wholeNumbers = false;
    slider.SetValueWithoutNotify(80.5f);
    slider.maxValue = 50;  // a narrower range takes the value with it
    EXPECT_FLOAT_EQ(slider.value(), 50);
    // The slider keeps the value as it was set and constrains it on reading. The 80.5 survived the
    // narrower range, so widening it again gives 80, the even neighbour, and not 50.
    slider.wholeNumbers = true;
    slider.maxValue = 100;
    EXPECT_FLOAT_EQ(slider.value(), 80);
}

// The comparison is made after rounding and bounding: 3.2 is heard as 3, 2.9 changes nothing, and
// 40 is heard as 10. The silent 5 still counts as the current value, so setting 5 again is no
// change.
TEST_F(UiSelectables, SliderNotifiesTheConstrainedValueOnlyWhenItChanges) {
    auto& slider = Element(canvas, "slider", {{0, 0}, {100, 10}}).AddComponent<Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> heard;
    slider.onValueChanged.listeners().Add([&](float v) { heard.push_back(v); });

    slider.SetValue(3.2f);
    slider.SetValue(2.9f);  // rounds to the same 3
    slider.SetValue(40);
    slider.SetValueWithoutNotify(5);
    slider.SetValue(5);
    EXPECT_THAT(heard, ElementsAre(3, 10));
    EXPECT_FLOAT_EQ(slider.value(), 5);
}

TEST_F(UiSelectables, DraggingASliderMakesTheValueFollowThePointer) {
    SceneObject& object = Element(canvas, "slider", {{40, 100}, {1000, 40}});
    auto& slider = object.AddComponent<Slider>();
    slider.maxValue = 10;
    SceneObject& fill = Element(object, "fill", {{0, 0}, {0, 0}});
    // The fill takes no pointer hits, so the press lands on the slider's own image.
    fill.GetComponent<Image>()->raycastTarget = false;
    RectTransform& fillRect = *fill.GetComponent<RectTransform>();
    slider.fillRect = &fillRect;
    std::vector<float> heard;
    slider.onValueChanged.listeners().Add([&](float v) { heard.push_back(v); });

    pointer.Press(Next(0), {290, 120});    // a quarter along: the value jumps there on the press
    pointer.MoveTo(Next(1), {840, 500});   // dragged off the slider vertically: only x counts
    pointer.MoveTo(Next(3), {2000, 120});  // past the right end
    pointer.Release(Next(4), {0, 120});    // released past the left end, after one last move
    pointer.MoveTo(Next(6), {540, 120});   // no longer pressed: nothing follows
    // The value is the distance from the left edge over the width, times 10: (290 - 40) / 1000
    // gives 2.5 and (840 - 40) / 1000 gives 8. Positions past either end stop at 10 and 0. Eight
    // frames cover the last step at offset 6, which would add a 5 if the slider still followed.
    scene.Run(8, kFrame);

    EXPECT_THAT(heard, ElementsAre(2.5f, 8, 10, 0));
    EXPECT_FLOAT_EQ(slider.value(), 0);

    slider.SetValue(7.5f);
    EXPECT_FLOAT_EQ(fillRect.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 0.75f);
    // The fill has no size of its own, so its width is purely its anchor span: 0.75 of 1000
    // pixels.
    EXPECT_NEAR(fillRect.screenRect().size.x, 750, 1e-3f);
}

TEST_F(UiSelectables, ASliderThatIsNotInteractableIgnoresThePointer) {
    SceneObject& object = Element(canvas, "slider", {{0, 0}, {100, 40}});
    auto& slider = object.AddComponent<Slider>();
    auto& group = object.AddComponent<CanvasGroup>();
    std::vector<float> heard;
    slider.onValueChanged.listeners().Add([&](float v) { heard.push_back(v); });

    // The slider's own flag is left alone; the group on the same object is what blocks it.
    // Otherwise the press half way along and the drag to nine tenths would both be heard.
    group.interactable = false;
    pointer.Press(Next(0), {50, 20});
    pointer.MoveTo(Next(1), {90, 20});
    pointer.Release(Next(2), {90, 20});
    scene.Run(3, kFrame);

    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FLOAT_EQ(slider.value(), 0);
}

}  // namespace
