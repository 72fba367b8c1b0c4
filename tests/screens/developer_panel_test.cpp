// The developer panel of the shipped main scene: opened by a hidden run of taps on the settings
// screen, played with the pointer at the places where the screen is laid out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"  // state names in failure messages
#include "support/game_journey.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kPanel = "Settings/Contents/Panel";
const char* const kWindow = "Settings/Contents/Panel/DevPanel/Window";

class DeveloperPanelTest : public test_support::GameJourney {
protected:
    DeveloperPanelTest() {
        StartWithSeed(test_support::kUnseeded);
        scene().Step(kFrame);
        TapAt(Center("MainMenu/Contents/SettingsButton"));
        scene().Run(30, kFrame);
    }

    engine::Vec2 Center(const std::string& path) { return RectOf(path).center(); }
    // A point `inset` pixels in from a corner of the settings panel; x and y pick the corner (0 or 1).
    engine::Vec2 PanelCorner(int x, int y, float inset = 40) {
        const engine::Rect panel = RectOf(kPanel);
        return {x ? panel.min.x + panel.size.x - inset : panel.min.x + inset,
                y ? panel.min.y + panel.size.y - inset : panel.min.y + inset};
    }
    void TapAt(engine::Vec2 at) {
        taps_.Tap(engine::Time::frameCount() + 1, at);
        scene().Run(4, kFrame);
    }
    // The run of taps the README gives: the title twice, then the panel's corners bottom-left,
    // bottom-right, top-left.
    void PlaySequence() {
        TapAt(Center(std::string(kPanel) + "/Title"));
        TapAt(Center(std::string(kPanel) + "/Title"));
        TapAt(PanelCorner(0, 0));
        TapAt(PanelCorner(1, 0));
        TapAt(PanelCorner(0, 1));
    }
    bool WindowOpen() { return Find(kWindow).activeInHierarchy(); }
    bool Logged(const std::string& prefix) {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [&](const auto& l) { return l.text.rfind(prefix, 0) == 0; });
    }

    engine::Log::Capture log;
};

TEST_F(DeveloperPanelTest, TheHiddenTapsOpenThePanelAndItsButtonWinsTheLevel) {
    ASSERT_EQ(State(), GameState::Settings);
    ASSERT_FALSE(WindowOpen()) << "ordinary players never see the panel";
    PlaySequence();
    ASSERT_TRUE(WindowOpen());

    scene().Run(40, kFrame);  // more than one refresh of the frame rate
    const std::string fps = TextOf(std::string(kWindow) + "/Fps");
    EXPECT_EQ(fps, "60 fps") << "a fixed step of 1/60 s draws 60 frames a second";
    const std::string& loaded = LevelManagerBase::Instance()->latestLevelInfo()->level_name;
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(TextOf(std::string(kWindow) + "/LevelName"), loaded);

    TapAt(Center(std::string(kWindow) + "/CompleteLevelButton"));
    EXPECT_EQ(State(), GameState::LevelComplete);
    EXPECT_TRUE(Logged("Target reached ")) << "the board's own target path ran";
    EXPECT_FALSE(WindowOpen());
    scene().Run(100, kFrame);  // past the beat on the winning board and the screen's fade
    EXPECT_TRUE(Find("LevelComplete/Contents").activeSelf());
    EXPECT_FALSE(Find("Settings/Contents").activeSelf());

    TapAt(Center("LevelComplete/Contents/NextLevelButton"));
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 1) << "the next level follows the won one";
}

TEST_F(DeveloperPanelTest, AnyOtherRunOfTapsLeavesItClosedAndTheScreenWorking) {
    // The corners out of order, then the right run broken by a tap on the panel's middle.
    TapAt(Center(std::string(kPanel) + "/Title"));
    TapAt(Center(std::string(kPanel) + "/Title"));
    TapAt(PanelCorner(1, 0));
    TapAt(PanelCorner(0, 0));
    TapAt(PanelCorner(0, 1));
    EXPECT_FALSE(WindowOpen());
    TapAt(Center(std::string(kPanel) + "/Title"));
    TapAt(Center(std::string(kPanel) + "/Title"));
    TapAt(Center(kPanel));
    TapAt(PanelCorner(0, 0));
    TapAt(PanelCorner(1, 0));
    TapAt(PanelCorner(0, 1));
    EXPECT_FALSE(WindowOpen());

    // The hidden spots take nothing from the screen's own buttons.
    TapAt(Center(std::string(kPanel) + "/CloseButton"));
    EXPECT_EQ(State(), GameState::MainMenu);
}

TEST_F(DeveloperPanelTest, ItsCloseButtonHidesItWithoutLeavingSettings) {
    PlaySequence();
    ASSERT_TRUE(WindowOpen());
    TapAt(Center(std::string(kWindow) + "/CloseButton"));
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(State(), GameState::Settings);
}

}  // namespace
