// Widgets bound to shared variables, on a small scene stepped frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_coordinates.h"
#include "screens/animator_widgets.h"
#include "screens/image_widgets.h"
#include "screens/input_widgets.h"
#include "screens/pointer_widgets.h"
#include "screens/position_widgets.h"
#include "screens/text_widgets.h"

using engine::ColorRGBA;
using engine::Vec3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// ValueType cannot be deduced from the argument, so each caller names V, and a literal such as 0
// or "Level 3" converts to the value type. The value is set before the pointer is handed out, so
// no subscriber hears this first assignment.
template <class V>
std::shared_ptr<V> Variable(typename V::ValueType value) {
    auto v = std::make_shared<V>();
    v->SetValue(value);
    return v;
}

// GoogleTest builds a new fixture for each test, so every test starts with a scene of its own.
// Connections kept as locals in a test body are gone before the scene is torn down.
class BoundWidgets : public ::testing::Test {
protected:
    engine::Scene scene;
    // Objects start inactive, so that a test wires a widget before its creation hooks run.
    engine::SceneObject& Object(const char* name = "widget") {
        engine::SceneObject& o = scene.CreateObject(name);
        o.SetActive(false);
        return o;
    }
    void Frame(float seconds = 0.02f) { scene.Step(seconds); }
};

TEST_F(BoundWidgets, PercentageTextTruncatesTowardZeroAndShowsNothingUndefined) {
    struct Case {
        float value;
        const char* shown;
    };
    // clang-format off
    const std::vector<Case> cases{
        {0.456f, "45%"},
        {0.999f, "99%"},
        {1.0f, "100%"},
        {-0.005f, "0%"},
        {-0.5f, "-50%"},
        {kNaN, "0%"},
        {kInf, "2147483647%"},
        {-kInf, "-2147483648%"},
    };
    // clang-format on
    engine::SceneObject& o = Object();
    engine::Text& text = o.AddComponent<engine::Text>();
    auto& widget = o.AddComponent<PercentageTextFromFloatVariable>();
    widget.progress = Variable<FloatVariable>(0);
    o.SetActive(true);
    for (const Case& c : cases) {
        widget.progress->SetValue(c.value);
        Frame();
        EXPECT_EQ(text.text, c.shown) << c.value;
    }
}

// The index is the value times the number of colours, rounded down: with three colours 0.5 gives
// 1.5 and index 1, and -0.2 gives -0.6 and index -1. The index is kept as it comes out, even
// beyond the list, while the colour is picked from the nearest end, so 1.0 has index 3 but shows
// blue, the colour at 2.
TEST_F(BoundWidgets, ImageColourBandsCoverZeroToOneAndClampOutside) {
    const ColorRGBA red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        float value;
        int index;
        ColorRGBA color;
    };
    // clang-format off
    const std::vector<Case> cases{
        {0.0f, 0, red},
        {0.3f, 0, red},
        {0.5f, 1, green},
        {0.7f, 2, blue},
        {1.0f, 3, blue},
        {-0.2f, -1, red},
        {kNaN, 0, red},
        {kInf, std::numeric_limits<int>::max(), blue},
        {-kInf, std::numeric_limits<int>::min(), red},
    };
    // clang-format on
    engine::SceneObject& o = Object();
    engine::Image& image = o.AddComponent<engine::Image>();
    auto& widget = o.AddComponent<ImageColorFromFloatVariable>();
    widget.image = &image;
    widget.variable = Variable<FloatVariable>(0);
    widget.colors = {red, green, blue};
    o.SetActive(true);
    for (const Case& c : cases) {
        widget.variable->SetValue(c.value);
        Frame();
        EXPECT_EQ(widget.colorIndex, c.index) << c.value;
        EXPECT_EQ(image.color, c.color) << c.value;
    }

    // Without colours the image keeps its own.
    widget.colors.clear();
    // Grey is none of the three colours used above, so a frame that still wrote a remembered
    // colour would show up here.
    image.color = ColorRGBA{0.5f, 0.5f, 0.5f, 1};
    Frame();
    EXPECT_EQ(image.color, (ColorRGBA{0.5f, 0.5f, 0.5f, 1}));
}

// The rate is per second: 2 times a frame of 0.02 s moves the fill by 0.04. On the way to 0.1 it
// passes 0.04 and 0.08, and the third step is cut to the remaining 0.02 so that the fill does not
// overshoot. The fourth frame checks that it then rests.
TEST_F(BoundWidgets, FillMovesTowardTheValueAtItsRateAndStopsOnIt) {
    engine::SceneObject& o = Object();
    engine::Image& image = o.AddComponent<engine::Image>();
    auto& widget = o.AddComponent<ImageFillFromFloatVariable>();
    widget.image = &image;
    widget.variable = Variable<FloatVariable>(0);
    widget.smooth = true;
    widget.type = SmoothType::MoveTowards;
    widget.smoothening = 2;
    o.SetActive(true);
    // This frame runs while the variable is still 0, because the steps recorded below are counted
    // from a fill of 0.
    Frame(0.02f);
    widget.variable->SetValue(0.1f);
    std::vector<float> fills;
    for (int i = 0; i < 4; ++i) {
        Frame(0.02f);
        fills.push_back(image.fillAmount());
    }
    // Repeated float steps do not land exactly on these decimals, hence the tolerance.
    EXPECT_THAT(fills, ::testing::Pointwise(::testing::FloatNear(1e-6f),
                                            std::vector<float>{0.04f, 0.08f, 0.1f, 0.1f}));

    // Remapped into a quarter to three quarters.
    widget.smooth = false;
    widget.remap = true;
    widget.rangeStart = 0.25f;
    widget.rangeEnd = 0.75f;
    // A value of 2 lies above the full 1 and must end at rangeEnd. Without a clamp the remap would
    // give 0.25 + 2 * 0.5 = 1.25. Smoothing is off by now, so one frame is enough to get there.
    widget.variable->SetValue(2);
    Frame();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
}

// The value's place within the range becomes the fill: 5 in 3 to 7 gives (5 - 3) / (7 - 3) = 0.5.
// The widget's image is never assigned here, so it has to find the one on its own object.
TEST_F(BoundWidgets, RemappedFillMapsTheRangeOntoZeroToOne) {
    engine::SceneObject& o = Object();
    auto& widget = o.AddComponent<ImageFillFromFloatVariableRemapped>();
    widget.variable = Variable<FloatVariable>(5);
    widget.rangeStart = 3;
    widget.rangeEnd = 7;
    o.SetActive(true);
    // A frame without an image must pass quietly, and the widget must keep looking afterwards.
    Frame();
    // The image arrives after the widget: it is taken as soon as it is there.
    engine::Image& image = o.AddComponent<engine::Image>();
    Frame();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);
    // The range is now empty, so the same formula would divide 2 by zero. The fill is expected to
    // be 0 instead.
    widget.rangeEnd = 3;
    Frame();
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(BoundWidgets, ImageEnabledFollowsTheSwitchOrItsNegation) {
    engine::SceneObject& o = Object();
    engine::Image& image = o.AddComponent<engine::Image>();
    auto& widget = o.AddComponent<ImageEnabledStateFromBoolVariable>();
    widget.variable = Variable<BoolVariable>(false);
    o.SetActive(true);
    Frame();
    EXPECT_FALSE(image.enabled());
    widget.variable->SetValue(true);
    Frame();
    EXPECT_TRUE(image.enabled());
    // The variable stays true and just the flag changes, so the flag has to be read again on each
    // frame rather than once at the start.
    widget.negate = true;
    Frame();
    EXPECT_FALSE(image.enabled());
}

// The slider value is divided by multipleOf, rounded and multiplied back: 0.1234 / 0.005 is 24.68,
// which rounds to 25 and writes 0.125. The ties show the rounding rule: 0.0075 is 1.5 steps and
// goes up to 2, while 0.0125 is 2.5 steps and goes down to 2, so both write 0.01. A zero or
// negative multiple switches snapping off.
TEST_F(BoundWidgets, SliderSnapsToMultiplesWithHalvesToEven) {
    struct Case {
        float multipleOf;
        float slider;
        float written;
    };
    // clang-format off
    const std::vector<Case> cases{
        {0.005f, 0.1234f, 0.125f},
        {0.005f, 0.0075f, 0.01f},
        {0.005f, 0.0125f, 0.01f},
        {0.25f, 0.6f, 0.5f},
        {0.0f, 0.1234f, 0.1234f},   // nothing to snap to: the value as it is, never NaN
        {-1.0f, 0.3f, 0.3f},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case gets its own object and variable, because the widget binds to its slider when
        // the object is activated.
        engine::SceneObject& o = Object();
        engine::Slider& slider = o.AddComponent<engine::Slider>();
        auto& widget = o.AddComponent<SliderToVariable>();
        widget.floatVariable = Variable<FloatVariable>(0);
        widget.snapToNearestMultiple = true;
        widget.multipleOf = c.multipleOf;
        o.SetActive(true);
        // No frame is stepped before the checks: the variable has to be written from within the
        // slider's own change notification.
        slider.SetValue(c.slider);
        EXPECT_NEAR(widget.floatVariable->Value(), c.written, 1e-6f) << c.multipleOf << " " << c.slider;
        EXPECT_FALSE(std::isnan(widget.floatVariable->Value()));
    }
}

TEST_F(BoundWidgets, SliderStartsFromTheVariableWithoutWritingBackAndWholeNumbersTruncate) {
    engine::SceneObject& o = Object();
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    // The range is widened before activation, so that the variable's 7 fits when the widget hands
    // it to the slider.
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    auto& widget = o.AddComponent<SliderToVariable>();
    widget.intVariable = Variable<IntVariable>(7);
    int notified = 0;
    // Connected before the object is activated, so a write back to the variable during binding
    // would be counted.
    engine::Connection c = widget.intVariable->ValueChangedEvent.Connect([&](int) { ++notified; });
    o.SetActive(true);
    EXPECT_TRUE(widget.WholeNumbers());
    EXPECT_FLOAT_EQ(slider.value(), 7);
    EXPECT_EQ(notified, 0);
    slider.SetValue(3);
    EXPECT_EQ(widget.intVariable->Value(), 3);
    EXPECT_EQ(notified, 1);
    // One way only: the variable changed elsewhere leaves the slider.
    widget.intVariable->SetValue(9);
    EXPECT_FLOAT_EQ(slider.value(), 3);
}

// Both widgets are activated on an object that has neither control yet, so binding at activation
// finds nothing and has to be tried again on a later frame. The late slider then takes the
// variable's 0.4, and from there on changes flow from the controls to the variables.
TEST_F(BoundWidgets, ASliderOrToggleThatArrivesLateIsStillBound) {
    engine::SceneObject& o = Object();
    auto& sliderWidget = o.AddComponent<SliderToVariable>();
    sliderWidget.floatVariable = Variable<FloatVariable>(0.4f);
    auto& toggleWidget = o.AddComponent<ToggleToVariable>();
    toggleWidget.boolVariable = Variable<BoolVariable>(false);
    o.SetActive(true);
    Frame();
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    engine::Toggle& toggle = o.AddComponent<engine::Toggle>();
    Frame();
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
    EXPECT_FALSE(toggle.isOn());
    slider.SetValue(0.9f);
    toggle.SetIsOn(true);
    EXPECT_FLOAT_EQ(sliderWidget.floatVariable->Value(), 0.9f);
    EXPECT_TRUE(toggleWidget.boolVariable->Value());
    // Bound once: a second frame adds no second subscription.
    Frame();
    int notified = 0;
    // The listener is connected after the extra frame, so it counts just the one switch to off
    // that follows.
    engine::Connection c = toggleWidget.boolVariable->ValueChangedEvent.Connect([&](bool) { ++notified; });
    toggle.SetIsOn(false);
    EXPECT_EQ(notified, 1);
}

TEST_F(BoundWidgets, ToggleWritesItsStateAndIgnoresAssignmentsElsewhere) {
    engine::SceneObject& o = Object();
    engine::Toggle& toggle = o.AddComponent<engine::Toggle>();
    auto& widget = o.AddComponent<ToggleToVariable>();
    widget.boolVariable = Variable<BoolVariable>(false);
    o.SetActive(true);
    EXPECT_FALSE(toggle.isOn());
    toggle.SetIsOn(true);
    EXPECT_TRUE(widget.boolVariable->Value());
    // After this line toggle and variable disagree on purpose: the widget carries the toggle's
    // state to the variable and nothing back.
    widget.boolVariable->SetValue(false);
    EXPECT_TRUE(toggle.isOn());
}

// Each click negates the variable, so true becomes false and then true again. The listener records
// the values in order, since the final value alone would look the same if no click had worked.
TEST_F(BoundWidgets, TwoButtonClicksRestoreTheValueAndNotifyTwice) {
    engine::SceneObject& o = Object();
    engine::Button& button = o.AddComponent<engine::Button>();
    auto& widget = o.AddComponent<ButtonToVariable>();
    widget.boolVariable = Variable<BoolVariable>(true);
    std::vector<bool> heard;
    engine::Connection c =
        widget.boolVariable->ValueChangedEvent.Connect([&](bool v) { heard.push_back(v); });
    o.SetActive(true);
    button.onClick.Invoke();
    button.onClick.Invoke();
    EXPECT_TRUE(widget.boolVariable->Value());
    EXPECT_THAT(heard, ::testing::ElementsAre(false, true));
}

TEST_F(BoundWidgets, TextFromStringVariableFollowsEveryChange) {
    engine::SceneObject& o = Object();
    engine::Text& text = o.AddComponent<engine::Text>();
    auto& widget = o.AddComponent<TextFromStringVariable>();
    // The test keeps its own pointer to the variable, because the widget that shares it is
    // destroyed before the last assignment.
    auto variable = Variable<StringVariable>("Level 3");
    widget.variable = variable;
    o.SetActive(true);
    Frame();
    EXPECT_EQ(text.text, "Level 3");
    // The text is checked without stepping a frame, so it has to be updated by the variable's
    // change event, not by polling.
    variable->SetValue("Level 4");
    EXPECT_EQ(text.text, "Level 4");
    // Gone with the widget: later changes reach nobody (a destroyed label is never written).
    engine::DestroyImmediate(&o);
    variable->SetValue("Level 5");
    EXPECT_EQ(variable->Value(), "Level 5");
}

// The input source is global, so it is set and cleared around each test. The constructor body runs
// after script is built and the destructor body before script is destroyed, so the source never
// points at a dead script.
class PointerWidgets : public BoundWidgets {
protected:
    PointerWidgets() { engine::Input::SetSource(&script); }
    ~PointerWidgets() override { engine::Input::SetSource(nullptr); }
    // Scripted input is booked by frame number. The current count plus 1 is the frame the next
    // Frame() call runs, and ahead adds further frames to that.
    static std::uint64_t Next(std::uint64_t ahead = 0) { return engine::Time::frameCount() + 1 + ahead; }
    engine::ScriptedInput script;
};

// The press at (100, 100) with the variable at (120, 90) fixes the offset at (20, -10), so the
// press itself moves nothing. At pointer x 1070 the sum is 1090, which is held at the screen width
// of 1080, and the offset shrinks to 10. That is why pointer x 1000 then gives 1010 and not 1020.
TEST_F(PointerWidgets, AdaptiveDragKeepsTheGrabOffsetAndStaysOnTheScreen) {
    engine::SceneObject& o = Object();
    auto& widget = o.AddComponent<MousePositionToVectorVariable>();
    widget.variable = Variable<VectorVariable>(Vec3(120, 90, 0));
    widget.offsetType = OffsetType::Adaptive;
    widget.useOffset = true;
    auto& held = o.AddComponent<MouseInputToBoolVariable>();
    held.mouseDown = Variable<BoolVariable>(false);
    o.SetActive(true);
    Frame();
    // All four events are booked up front, one for each of the next four frames.
    script.Down(Next(), {100, 100});
    script.Move(Next(1), {200, 150});
    script.Move(Next(2), {1070, 150});
    script.Move(Next(3), {1000, 150});
    Frame();
    EXPECT_EQ(widget.newOffset, engine::Vec2(20, -10));
    EXPECT_EQ(widget.variable->Value(), Vec3(120, 90, 0));
    EXPECT_TRUE(held.mouseDown->Value());
    Frame();
    EXPECT_EQ(widget.variable->Value(), Vec3(220, 140, 0));
    Frame();  // pushed past the right edge: held there
    EXPECT_EQ(widget.variable->Value(), Vec3(1080, 140, 0));
    Frame();  // and back at once, the grab point now 10 to the right of the pointer
    EXPECT_EQ(widget.variable->Value(), Vec3(1010, 140, 0));
}

// The offset is a fraction of the 1080 by 1920 screen: 0.1 of the width is 108 and -0.05 of the
// height is -96. No press is scripted, so in this mode the variable follows the bare pointer.
TEST_F(PointerWidgets, ConstantOffsetIsAShareOfTheScreen) {
    engine::SceneObject& o = Object();
    auto& widget = o.AddComponent<MousePositionToVectorVariable>();
    widget.variable = Variable<VectorVariable>(Vec3(0));
    widget.useOffset = true;
    widget.offset = {0.1f, -0.05f};
    o.SetActive(true);
    script.Move(Next(), {500, 1000});
    Frame();
    EXPECT_EQ(widget.variable->Value(), Vec3(500 + 108, 1000 - 96, 0));
}

// One widget reads a variable into its object's position and the other writes its object's
// position to a variable, both with an offset added: (1, 2, 3) becomes (1, 3, 3) and (4, 5, 6)
// becomes (4, 5, 16). Each offset lies along a different axis, so mixing them up would show.
TEST_F(BoundWidgets, PositionWidgetsCarryWorldPositionsBothWays) {
    engine::SceneObject& follower = Object("follower");
    auto& from = follower.AddComponent<PositionFromVectorVariable>();
    from.position = Variable<VectorVariable>(Vec3(1, 2, 3));
    from.offset = {0, 1, 0};
    engine::SceneObject& mover = Object("mover");
    auto& to = mover.AddComponent<PositionToVectorVariable>();
    to.variable = Variable<VectorVariable>(Vec3(0));
    to.when = Timing::LateInFrame;
    to.useOffset = true;
    to.offset = {0, 0, 10};
    follower.SetActive(true);
    mover.SetActive(true);
    mover.transform().SetPosition({4, 5, 6});
    Frame();
    EXPECT_EQ(follower.transform().position(), Vec3(1, 3, 3));
    EXPECT_EQ(to.variable->Value(), Vec3(4, 5, 16));
}

TEST_F(BoundWidgets, OnTheScreenOverlayAnElementsPositionIsAScreenPointBothWays) {
    // Half the reference screen: one canvas unit is half a pixel, and the element's anchors sit
    // off-centre, so neither the scale nor the anchors may leak into the screen point.
    engine::Input::SetScreenSize({540, 960});
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The explicit return type matters: with plain deduction the lambda would return a SceneObject
    // by value instead of a reference to the one in the scene.
    auto element = [&](const char* name) -> engine::SceneObject& {
        engine::SceneObject& o = scene.CreateObject(name, &canvas.transform());
        o.SetActive(false);
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.25f, 0.75f};
        rect.pivot = {0, 1};
        rect.sizeDelta = {120, 60};
        return o;
    };
    engine::SceneObject& follower = element("follower");
    auto& from = follower.AddComponent<PositionFromVectorVariable>();
    from.position = Variable<VectorVariable>(Vec3(100, 200, 0));
    from.offset = {10, -20, 0};
    engine::SceneObject& reader = element("reader");
    reader.GetComponent<engine::RectTransform>()->anchoredPosition = {40, -80};
    auto& to = reader.AddComponent<PositionToVectorVariable>();
    to.variable = Variable<VectorVariable>(Vec3(0));
    follower.SetActive(true);
    reader.SetActive(true);
    Frame();
    EXPECT_EQ(engine::PivotScreenPoint(follower), engine::Vec2(110, 180))
        << "the element stands on the point";
    // The anchor lies at (135, 720) on the 540 by 960 screen. The anchored position (40, -80) is
    // in canvas units of half a pixel, so it adds (20, -40) and the point is (155, 680).
    EXPECT_EQ(to.variable->Value(), Vec3(540 * 0.25f + 20, 960 * 0.75f - 40, 0)) << "its screen point";
    from.position->SetValue(Vec3(300, 50, 0));
    Frame();
    EXPECT_EQ(engine::PivotScreenPoint(follower), engine::Vec2(310, 30)) << "and follows the value";
    // The screen size is global and outlives the fixture, and the pointer tests count on 1080 by
    // 1920. A failing EXPECT still reaches this line, whereas a failing ASSERT above would return
    // before it.
    engine::Input::SetScreenSize({1080, 1920});
}

}  // namespace

namespace {

// The step is the value times the number of states, rounded down and held between 0 and the last
// state: 0.3 of 4 is 1.2 and gives step 1, while 1.0 gives 4 and is held at 3. With no states the
// upper bound would be -1, so 0 has to win. StepOf needs nothing but statesCount, so the widget is
// used without a scene.
TEST(AnimatorParameterWidget, StepsStayWithinTheStatesAndNothingUndefinedGetsThrough) {
    struct Case {
        int states;
        float value;
        int step;
    };
    // clang-format off
    const std::vector<Case> cases{
        {4, 0.3f, 1},
        {4, 0.99f, 3},
        {4, 0.0f, 0},
        {4, 1.0f, 3},     // a full value stays on the last state, not one past it
        {4, 7.0f, 3},
        {4, -0.1f, 0},
        {4, kNaN, 0},
        {4, kInf, 3},
        {1, 1.0f, 0},
        {1, 0.5f, 0},
        {0, 0.5f, 0},     // no states authored: the first
    };
    // clang-format on
    AnimatorParameterFromNumericVariable widget;
    for (const Case& c : cases) {
        widget.statesCount = c.states;
        EXPECT_EQ(widget.StepOf(c.value), c.step) << c.states << " states, value " << c.value;
    }
}

TEST(AnimatorParameterWidget, EasesTheAnimatorsParameterTowardTheStep) {
    // The asset root and the engine's types are set up before the controller is loaded from a path
    // relative to that root.
    engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
    engine::Scene scene;
    engine::SceneObject& o = scene.CreateObject("Steps");
    o.SetActive(false);
    auto& animator = o.AddComponent<engine::Animator>();
    animator.controller = engine::Assets::Load<engine::AnimatorController>("gallery/steps_controller.json");
    auto& widget = o.AddComponent<AnimatorParameterFromNumericVariable>();
    widget.animator = &animator;
    widget.parameterName = "Step";
    widget.statesCount = 4;
    widget.dampTime = 0.1f;
    // With four states 0.6 gives 2.4, so the widget aims at step 2.
    widget.variable = Variable<FloatVariable>(0.6f);
    o.SetActive(true);
    scene.Step(0.02f);
    const float early = animator.GetFloat("Step");
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 2.0f) << "damped, not set at once";
    // Sixty frames of 0.02 s are 1.2 s, twelve times the damp time, which leaves the parameter
    // within 0.01 of its target.
    for (int i = 0; i < 60; ++i) scene.Step(0.02f);
    EXPECT_NEAR(animator.GetFloat("Step"), 2.0f, 0.01f);
    // This field holds the step aimed at, so it is exactly 2 while the animator's own value merely
    // approaches it.
    EXPECT_EQ(widget.parameterValue, 2.0f);
    EXPECT_EQ(widget.parameterID, engine::Animator::StringToHash("Step"));
}

}  // namespace
