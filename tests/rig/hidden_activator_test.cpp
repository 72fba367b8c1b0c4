/*
 * Checks that a hidden sequence of button presses fires its callback when completed in order, and
 * starts over after a wrong button, a tap elsewhere or too long a pause. A test gives the sequence
 * as pairs of button and click count, and the fixture plays one frame before the first press.
 * Presses and taps then play one frame each, and results are read from the step counter, the
 * callback count and the captured log.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "rig/hidden_activator.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kReset = "<color=blue>Sequence was reset</color>";
const char* const kComplete = "<color=magenta>Sequence complete</color>";

class HiddenActivatorTest : public ::testing::Test {
protected:
    HiddenActivatorTest() { Input::SetSource(&input); }
    ~HiddenActivatorTest() override { Input::SetSource(nullptr); }

    // The triggers go in before the first frame is played. The flattened sequence is ready on
    // return: {a, 2} and {b, 1} give three entries.
    HiddenActivator& Activator(std::vector<std::pair<Button*, int>> steps) {
        HiddenActivator& h = scene.CreateObject("Activator").AddComponent<HiddenActivator>();
        for (auto [button, clicks] : steps) h.triggers.push_back({button, clicks});
        h.callback.listeners().Add([this] { ++opened; });
        scene.Step(kFrame);
        return h;
    }
    // A press on a watched button: its click comes in the frame of the release.
    void Press(Button& button) {
        input.Up(Time::frameCount() + 1, {10, 10});
        // The click is invoked directly, so the pointer position need not hit the button. It comes
        // before the step, so the frame sees the release together with its click; a release alone
        // is what TapElsewhere plays.
        button.onClick.Invoke();
        scene.Step(kFrame);
    }
    void TapElsewhere() {
        input.Up(Time::frameCount() + 1, {500, 500});
        scene.Step(kFrame);
    }
    int Count(const char* line) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.text == line;
        return n;
    }

    Scene scene;
    ScriptedInput input;
    // The buttons are created in the scene by their initialisers, so the scene must stay declared
    // above them.
    Button& a = scene.CreateObject("A").AddComponent<Button>();
    Button& b = scene.CreateObject("B").AddComponent<Button>();
    int opened = 0;
    Log::Capture log;
};

TEST_F(HiddenActivatorTest, TheRightPressesInOrderOpenItOnce) {
    HiddenActivator& h = Activator({{&a, 2}, {&b, 1}});
    EXPECT_EQ(h.flattenedSequence.size(), 3u);
    EXPECT_EQ(h.uniqueButtons.size(), 2u);
    Press(a);
    Press(a);
    EXPECT_EQ(h.currentStep, 2);
    Press(b);
    EXPECT_EQ(opened, 1);
    // Completion also returns to step 0, but without the reset message, so the log tells the two
    // apart.
    EXPECT_EQ(h.currentStep, 0);
    EXPECT_EQ(Count(kComplete), 1);
    EXPECT_EQ(Count(kReset), 0);
}

TEST_F(HiddenActivatorTest, AWrongPressATapElsewhereOrAPauseStartsOver) {
    HiddenActivator& h = Activator({{&a, 2}, {&b, 1}});
    Press(a);
    Press(b);  // B where the second A belongs
    EXPECT_EQ(h.currentStep, 0);
    EXPECT_EQ(Count(kReset), 1);

    Press(a);
    TapElsewhere();
    EXPECT_EQ(h.currentStep, 0);
    EXPECT_EQ(Count(kReset), 2);

    h.expireTime = 1.5f;
    Press(a);
    scene.Run(120, kFrame);  // two seconds
    EXPECT_EQ(h.currentStep, 0);
    EXPECT_EQ(Count(kReset), 3);
    // The press after the pause counts as the first of a new attempt, not as a late second one.
    Press(a);
    EXPECT_EQ(h.currentStep, 1);
    EXPECT_EQ(opened, 0);
}

TEST_F(HiddenActivatorTest, ASequenceOfOnePressOpensOnEveryPress) {
    HiddenActivator& h = Activator({{&a, 1}});
    for (int i = 0; i < 3; ++i) {
        Press(a);
        EXPECT_EQ(h.currentStep, 0);
    }
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(Count(kReset), 0);
}

TEST_F(HiddenActivatorTest, AnEmptySequenceIgnoresPresses) {
    // A count of zero adds no entries, which leaves the sequence empty although a trigger exists.
    HiddenActivator& h = Activator({{&a, 0}});
    EXPECT_TRUE(h.flattenedSequence.empty());
    Press(a);
    // Also calls the handler itself, so the empty case is covered even if the button's click is
    // not connected to it.
    h.OnButtonClick(&a);
    EXPECT_EQ(h.currentStep, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_GT(HiddenActivator().expireTime, 0);  // a pause has a limit unless authored otherwise
}

}  // namespace
