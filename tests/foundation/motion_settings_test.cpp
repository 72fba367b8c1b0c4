// Whether the game moves less: the player's stored choice over the system's preference.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/motion_settings.h"
#include "platform/prefs.h"
#include "support/temp_dir.h"

namespace {

// A stored 0 is a real choice and differs from nothing stored: with the system asking for less
// motion, 0 gives full motion and no entry gives reduced.
TEST(MotionSettings, TheStoredChoiceWinsOverTheSystemsPreferenceWhichWinsOverOff) {
    const test_support::TempDir dir("motion");
    engine::Prefs::Open(dir.string());
    struct Case {
        bool system;
        int stored;  // -1: nothing stored
        bool reduced;
    };
    const Case cases[] = {
        {false, -1, false}, {true, -1, true}, {true, 0, false}, {false, 1, true}, {true, 1, true},
    };
    for (const Case& c : cases) {
        MotionSettings::SetSystemPreference(c.system);
        // Clears the previous case's choice, without which a row of -1 would inherit it.
        engine::Prefs::DeleteAll();
        if (c.stored >= 0) MotionSettings::SetReduced(c.stored == 1);
        EXPECT_EQ(MotionSettings::Reduced(), c.reduced) << "system " << c.system << ", stored " << c.stored;
        // Reduced motion shortens a fade of 0.4 to 0.1 instead of removing it.
        EXPECT_FLOAT_EQ(MotionSettings::FadeSeconds(0.4f), c.reduced ? 0.1f : 0.4f);
    }
    MotionSettings::SetSystemPreference(false);
    engine::Prefs::DeleteAll();
}

}  // namespace
