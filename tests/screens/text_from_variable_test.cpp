/*
 * Puts a number-showing widget and its label on one object, steps a scene and compares the label's
 * text with what a player should read. The fixture owns one int and one float variable, and the
 * widgets it adds are pointed at both. A case changes a variable, then checks whether the text
 * follows at the next step, during the assignment itself, or not at all while a hold or substitute
 * words are in force.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "screens/text_from_variable.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class TextFromVariableTest : public ::testing::Test {
protected:
    // Numbers are written the way the device's culture writes them; these cases use the plain one.
    TextFromVariableTest() { ::setenv("LC_ALL", "C", 1); }

    // `setup` runs after the variables are assigned and before the object enters the scene, so the
    // widget is fully configured by its first step. The text "authored" is expected by no case, so
    // a match means the widget wrote it.
    template <class Setup>
    TextFromVariable& Add(Setup setup) {
        std::unique_ptr<engine::SceneObject> object = engine::SceneObject::Create("Label");
        label = &object->AddComponent<engine::Text>();
        label->text = "authored";
        TextFromVariable& widget = object->AddComponent<TextFromVariable>();
        widget.intVariable = intVariable;
        widget.floatVariable = floatVariable;
        setup(widget);
        scene.Add(std::move(object));
        return widget;
    }

    engine::Scene scene;
    // The label added last; it belongs to its object and must not be read once that object is
    // destroyed.
    engine::Text* label = nullptr;
    std::shared_ptr<IntVariable> intVariable = std::make_shared<IntVariable>();
    std::shared_ptr<FloatVariable> floatVariable = std::make_shared<FloatVariable>();
};

TEST_F(TextFromVariableTest, WritesTheNumberWithItsOffsetAndTheAddedTextRightAgainstIt) {
    struct Case {
        VariableType type;
        float value;
        bool useOffset;
        int offset;
        AddedText addedText;
        std::string textToAdd;
        std::string expected;
    };
    const Case cases[] = {
        {VariableType::Int, 0, true, 1, AddedText::None, "x", "1"},  // a zero-based counter shown one-based
        {VariableType::Int, 2, true, 1, AddedText::Before, "Level ", "Level 3"},
        {VariableType::Int, 64, false, 1, AddedText::After, " pts", "64 pts"},
        {VariableType::Int, -5, false, 1, AddedText::After, "x", "-5x"},
        {VariableType::Int, 3, true, -10, AddedText::None, "x", "-7"},
        {VariableType::Float, 2, false, 1, AddedText::None, "x", "2"},
        {VariableType::Float, 0.5f, true, 1, AddedText::Before, "Level ", "Level 1.5"},
        {VariableType::Float, -0.25f, false, 1, AddedText::Before, "x", "x-0.25"},
    };
    for (const Case& c : cases) {
        // Both variables get the case's value, but the int one drops the fraction: with 0.5 and
        // offset 1, reading the float gives 1.5 and reading the int would give 1.
        intVariable->SetValue(static_cast<int>(c.value));
        floatVariable->SetValue(c.value);
        // Widgets of earlier cases stay in the scene; only the newest label is checked.
        Add([&](TextFromVariable& w) {
            w.type = c.type;
            w.useOffset = c.useOffset;
            w.offset = c.offset;
            w.addedText = c.addedText;
            w.textToAdd = c.textToAdd;
        });
        scene.Step(kFrame);
        EXPECT_EQ(label->text, c.expected) << c.expected;
    }
}

TEST_F(TextFromVariableTest, PollingShowsANewValueInTheFrameThatReadsIt) {
    // Type and update type stay at their defaults, which read the int variable by polling.
    Add([](TextFromVariable& w) {
        w.addedText = AddedText::Before;
        w.textToAdd = "Target ";
    });
    scene.Step(kFrame);
    EXPECT_EQ(label->text, "Target 0");
    intVariable->SetValue(64);
    EXPECT_EQ(label->text, "Target 0") << "polled, not notified";
    scene.Step(kFrame);
    EXPECT_EQ(label->text, "Target 64");

    // A label written by someone else stays until the value changes again.
    label->text = "elsewhere";
    // The value is still 64, as at the last poll, so nothing is written.
    scene.Step(kFrame);
    EXPECT_EQ(label->text, "elsewhere");
    intVariable->SetValue(128);
    scene.Step(kFrame);
    EXPECT_EQ(label->text, "Target 128");
}

// Words shown instead of the value stay through its changes and through a screen's hold (the hold
// keeps whatever was shown when it began); once given up, the value as it is then comes back.
TEST_F(TextFromVariableTest, WordsShownInsteadOutlastTheValuesChangesAndTheHoldsOfTheScreen) {
    TextFromVariable& widget = Add([](TextFromVariable& w) {
        w.addedText = AddedText::Before;
        w.textToAdd = "Level ";
    });
    scene.Step(kFrame);
    ASSERT_EQ(label->text, "Level 0");
    widget.Hold(true);
    widget.ShowInstead("Daily Dec 31");
    EXPECT_EQ(label->text, "Level 0") << "held";
    // Letting go writes the pending words at once, without a step.
    widget.Hold(false);
    EXPECT_EQ(label->text, "Daily Dec 31") << "the hold let go of the words for the number";
    intVariable->SetValue(4);
    scene.Step(kFrame);
    EXPECT_EQ(label->text, "Daily Dec 31");
    widget.ShowValueAgain();
    EXPECT_EQ(label->text, "Level 4");
    // A hold begun after the words were given up must not bring them back.
    widget.Hold(true);
    widget.Hold(false);
    EXPECT_EQ(label->text, "Level 4");
}

TEST_F(TextFromVariableTest, PollingAFloatTreatsNaNAsAlwaysNew) {
    floatVariable->SetValue(std::nanf(""));
    Add([](TextFromVariable& w) { w.type = VariableType::Float; });
    scene.Step(kFrame);
    label->text = "elsewhere";
    scene.Step(kFrame);
    // Only a rewrite is required, since the spelling of NaN is left open.
    EXPECT_NE(label->text, "elsewhere");
}

TEST_F(TextFromVariableTest, NotifiedTextChangesDuringTheAssignmentAndStopsWithTheWidget) {
    TextFromVariable& widget =
        Add([](TextFromVariable& w) { w.updateType = UpdateType::OnValueChangedEvent; });
    // Stepped before the test connects its own listener, which finds "9" only if the widget's ran
    // first.
    scene.Step(kFrame);
    std::string seenText;
    // Neither the old value 0 nor the new 9, so 0 proves the listener ran.
    int seenValue = -1;
    engine::Connection id = intVariable->ValueChangedEvent.Connect([&](int) {
        seenText = label->text;
        seenValue = intVariable->Value();
    });
    intVariable->SetValue(9);
    EXPECT_EQ(seenText, "9");
    EXPECT_EQ(seenValue, 0) << "the variable stores its value after telling its listeners";
    // The listener reads `label`, which goes away with the object below.
    id.Disconnect();

    engine::DestroyImmediate(&widget.gameObject());
    EXPECT_TRUE(intVariable->ValueChangedEvent.Empty()) << "the variable outlives the widget";
    intVariable->SetValue(10);
}

}  // namespace
