// The combo counter over the board: what each merge of a chain shows, and for how long.
#include <gtest/gtest.h>

#include <string>

#include "board/spawner.h"
#include "effects_fixture.h"
#include "feedback/combo_text.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

namespace {

using effects_test::kFrame;

// Drives a ComboText through the static Spawner events or its own calls and reads back the label,
// font size, visibility and fade alpha. The constructor builds parent, display and text, wires
// them into the component, then steps one frame before a test raises anything. The delays are
// whole multiples of kFrame, so a test reaches an exact point of the animation by counting frames.
class ComboTextTest : public effects_test::EffectsFixture {
protected:
    // The component on the parent, the display (with its fade) and the text below it.
    ComboTextTest() {
        combo = &Add<ComboText>("Combo", [this](ComboText& c, engine::SceneObject& object) {
            engine::SceneObject& display = object.AddChild(engine::SceneObject::Create("Display"));
            group = &display.AddComponent<engine::CanvasGroup>();
            text = &display.AddChild(engine::SceneObject::Create("Text")).AddComponent<engine::Text>();
            text->fontSize = 100;
            c.toggleTarget = &display;
            c.textmesh = text;
            c.canvasGroup = group;
            c.fontIncrementMultiplier = 10;
            c.comeInDelay = 0.25f;
            c.fadeDelay = 0.5f;
            c.fadeDuration = 0.5f;
        });
        scene.Step(kFrame);
    }
    bool shown() const { return combo->toggleTarget->activeSelf(); }

    ComboText* combo;
    engine::CanvasGroup* group;
    engine::Text* text;
};

TEST_F(ComboTextTest, EachMergeOfAChainShowsOneMoreAndGrowsFromTheAuthoredSize) {
    EXPECT_FALSE(shown()) << "hidden until the first merge";
    // clang-format off
    struct Step { const char* shows; float fontSize; };
    // Merge n of a chain shows n + 1 at size 100 + 10 * n: the first gives x2 at 110, the third x4
    // at 130.
    const Step steps[] = {{"x2!", 110}, {"x3!", 120}, {"x4!", 130}};
    // clang-format on
    for (const Step& step : steps) {
        Spawner::MergeEvent.Raise();
        EXPECT_EQ(text->text, step.shows);
        EXPECT_FLOAT_EQ(text->fontSize, step.fontSize) << step.shows;
    }
    // Without this event the next merge would be the fourth of the chain and show x5 at 140.
    Spawner::PlayerSpawnAllowedEvent.Raise();
    Spawner::MergeEvent.Raise();
    EXPECT_EQ(text->text, "x2!") << "a new player ball starts a new chain";
    EXPECT_FLOAT_EQ(text->fontSize, 110);
}

TEST_F(ComboTextTest, ComesInAfterItsDelayThenFadesOutAndEachMergeStartsOver) {
    Spawner::MergeEvent.Raise();
    EXPECT_FALSE(shown());
    scene.Run(2, kFrame);  // 0.25 s
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The fade delay of 0.5 s is four frames of 0.125 s. The fade itself is four more, so two of
    // them leave alpha at 0.5.
    scene.Run(4, kFrame);  // the fade delay
    scene.Run(2, kFrame);  // half the fade
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);

    Spawner::MergeEvent.Raise();
    EXPECT_FALSE(shown()) << "the next merge hides the display and restarts from the come-in delay";
    scene.Run(2, kFrame);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Delay and fade together take eight frames; the extra four check that alpha stays at 0 once
    // the fade has ended.
    scene.Run(12, kFrame);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(shown()) << "faded out, not hidden";
}

TEST_F(ComboTextTest, ALevelLoadResetsTheCountAndTheSize) {
    Spawner::MergeEvent.Raise();
    Spawner::MergeEvent.Raise();
    // Called directly, with no level loaded. Two merges have brought the size to 120, so both the
    // count and the size have something to reset.
    combo->Initialize();
    EXPECT_EQ(combo->comboCount, 0);
    EXPECT_FLOAT_EQ(text->fontSize, 100);
}

TEST_F(ComboTextTest, NextCountsAndShowsLikeAMergeWithoutCompoundingTheSize) {
    combo->Next();
    // No frame has passed since Next, so it shows the display at once, where a merge waits out
    // comeInDelay first.
    EXPECT_TRUE(shown());
    EXPECT_EQ(text->text, "x2!") << "the count after the step, as a merge shows it";
    combo->Next();
    combo->Next();
    EXPECT_EQ(text->text, "x4!");
    EXPECT_FLOAT_EQ(text->fontSize, 130) << "added per step, never multiplied";
    Spawner::MergeEvent.Raise();
    EXPECT_EQ(text->text, "x5!") << "merges and Next share one count";
}

}  // namespace
