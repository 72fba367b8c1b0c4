// The larger-text switch: stored, applied at once, and applied at the start of the next launch
// before the settings screen is opened.
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "feedback/larger_text_toggle.h"
#include "platform/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace {

using effects_test::kFrame;

class LargerText : public effects_test::EffectsFixture {
protected:
    // The text scale is static and outlives the fixture, so it goes back to 1 here; larger text
    // would otherwise carry over into the next test.
    ~LargerText() override { engine::Text::SetSizeScale(1); }
};

TEST_F(LargerText, TheSwitchGrowsEveryTextAtOnceAndTheNextLaunchStartsWithIt) {
    Add<LargerTextSetting>("TextSize", [](LargerTextSetting&, engine::SceneObject&) {});
    LargerTextToggle& toggle = AddSwitch<LargerTextToggle>("LargerTextButton");
    scene.Step(kFrame);
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.0f) << "off until chosen";
    EXPECT_TRUE(toggle.disabledState->activeSelf());

    toggle.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), LargerTextToggle::kScale);
    // The default of -1 tells a key that was not written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("LargerTextKey", -1), 1);

    // The scale outlives a scene, so it is reset by hand: left at kScale, the check below would
    // pass even if LargerTextSetting read nothing. The new scene has no toggle in it.
    engine::Text::SetSizeScale(1);  // the next launch
    engine::Scene next;
    next.CreateObject("TextSize").AddComponent<LargerTextSetting>();
    next.Step(kFrame);
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), LargerTextToggle::kScale);

    toggle.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FLOAT_EQ(engine::Text::SizeScale(), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("LargerTextKey", -1), 0);
}

}  // namespace
