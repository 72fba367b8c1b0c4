// The settings panel's switches: a flip is on disk at once, so a player who closes the game (or
// reloads its page) right after flipping one keeps what they chose.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "effects_fixture.h"
#include "feedback/larger_text_toggle.h"
#include "feedback/music_toggle.h"
#include "feedback/reduced_motion_toggle.h"
#include "feedback/sounds_toggle.h"
#include "platform/audio/audio.h"
#include "platform/ui/text.h"

namespace {

class SettingsSwitches : public effects_test::EffectsFixture {
protected:
    ~SettingsSwitches() override {
        engine::Audio::SetMuted(false);
        engine::Text::SetSizeScale(1);
    }
    nlohmann::json OnDisk() const {
        std::ifstream in(prefsDir / "prefs.json");
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
    }
};

TEST_F(SettingsSwitches, EachFlipIsOnDiskAtOnce) {
    const struct {
        const char* key;
        std::function<SwitchButton&()> add;
        int flipped;  // the first flip's stored value, from the switch's default
    } cases[] = {
        {"SoundsEnabledKey", [&]() -> SwitchButton& { return AddSwitch<SoundsToggle>("SoundButton"); }, 0},
        {"MusicEnabledKey", [&]() -> SwitchButton& { return AddSwitch<MusicToggle>("MusicButton"); }, 0},
        {"ReducedMotionKey",
         [&]() -> SwitchButton& { return AddSwitch<ReducedMotionToggle>("ReducedMotionButton"); }, 1},
        {"LargerTextKey", [&]() -> SwitchButton& { return AddSwitch<LargerTextToggle>("LargerTextButton"); },
         1},
    };
    for (const auto& c : cases) {
        SwitchButton& toggle = c.add();
        scene.Step(effects_test::kFrame);
        toggle.GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(OnDisk().value(c.key, -1), c.flipped) << c.key;
        toggle.GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(OnDisk().value(c.key, -1), 1 - c.flipped) << c.key << ", flipped back";
    }
}

}  // namespace
