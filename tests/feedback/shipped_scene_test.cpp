// The feedback as authored in the shipped main scene, seen while the bot plays: what a player
// would notice of each piece.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "autoplay/autoplay.h"
#include "feedback/combo_text.h"
#include "feedback/finish_particles_manager.h"
#include "feedback/game_music.h"
#include "feedback/larger_text_toggle.h"
#include "feedback/music_toggle.h"
#include "feedback/pulsate.h"
#include "feedback/reduced_motion_toggle.h"
#include "feedback/sounds_toggle.h"
#include "feedback/vibro_manager.h"
#include "flow/game_state_manager_base.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "support/game_journey.h"

namespace {

class ShippedFeedback : public test_support::GameJourney {
protected:
    ShippedFeedback() {
        AppOptions options = Options();
        // A fixed seed with the bot playing gives the tests the same run each time, so what they
        // expect to see in ten levels does not hang on luck.
        options.seed = 5;
        options.autoplay = true;
        Start(options);
    }

    // Dereferences the game's bot unchecked, so it relies on autoplay being set before Start.
    Autoplay& bot() { return *game().bot(); }
};

TEST_F(ShippedFeedback, APlayerSeesTheComboTheCelebrationAndThePulsingBadge) {
    // Opened before the first step of play, so errors logged in the levels below are caught; lines
    // from the constructor's Start come too early for it.
    engine::Log::Capture log;
    auto* combo = scene().FindFirst<ComboText>();
    auto* finish = scene().FindFirst<FinishParticlesManager>();
    ASSERT_TRUE(combo && finish);
    ASSERT_GE(finish->particles.size(), 4u) << "a celebration is several bursts";
    // Found by object names along the path, so renaming or moving a step of it in the scene has to
    // be matched here.
    engine::Transform* badge =
        scene().FindObject("UI")->transform().Find("InGame/Contents/TopBar/TargetBadge");
    ASSERT_TRUE(badge);

    std::set<std::string> combosShown;
    bool badgeSwelled = false, celebrated = false;
    std::set<std::string> celebrationColours;
    // Ends at the tenth completed level or after 3600 frames, 60 s of game time; the assert after
    // the loop tells the two apart.
    for (int frame = 0; frame < 60 * 60 && bot().completed().size() < 10; ++frame) {
        scene().Step(1.0f / 60);
        // Text counts once it is active and more than half opaque, so a label that is set but
        // faded out is not taken as seen.
        if (combo->toggleTarget->activeInHierarchy() && combo->canvasGroup->alpha > 0.5f)
            combosShown.insert(combo->textmesh->text);
        // Latched, because the swell lasts a few frames and the badge may be back at its normal
        // size when the loop ends.
        badgeSwelled = badgeSwelled || badge->localScale().x > 1.05f;
        if (GameStateManagerBase::Instance()->GameState() == GameState::LevelComplete)
            for (const auto& p : finish->particles)
                if (auto* system = p->GetComponent<engine::ParticleSystem>();
                    system && p->activeInHierarchy() && system->particleCount() > 0) {
                    // Live particles are required as well as an active object, so a burst that is
                    // switched on but emits nothing does not count.
                    celebrated = true;
                    // The key holds red and green alone, such as "1.000000,0.500000". Colours that
                    // differ just in blue merge into one, so the count can come out too low but
                    // not too high.
                    celebrationColours.insert(std::to_string(system->startColor.r) + "," +
                                              std::to_string(system->startColor.g));
                }
    }
    ASSERT_EQ(bot().completed().size(), 10u);
    EXPECT_TRUE(combosShown.count("x2!")) << "the first merge of a chain shows";
    EXPECT_TRUE(combosShown.count("x3!")) << "ten levels hold a chain of two merges at least";
    EXPECT_TRUE(badgeSwelled) << "the target badge pulses as play starts";
    EXPECT_TRUE(celebrated);
    EXPECT_GE(celebrationColours.size(), 4u) << "confetti in several of the game's colours";
    // Warnings and lower levels pass; each error line is reported with its own text.
    for (const engine::Log::Line& line : log.lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(ShippedFeedback, TheSettingsSwitchesAreWiredToTheirManagers) {
    scene().Step(1.0f / 60);
    auto* vibro = scene().FindFirst<VibroManager>();
    ASSERT_TRUE(vibro);
    ASSERT_TRUE(vibro->toggle) << "the vibration button shows the stored switch";
    EXPECT_TRUE(scene().FindFirst<SoundsToggle>());
    EXPECT_TRUE(scene().FindFirst<MusicToggle>());
    EXPECT_TRUE(scene().FindFirst<ReducedMotionToggle>());
    EXPECT_TRUE(scene().FindFirst<LargerTextToggle>());
    auto* music = scene().FindFirst<GameMusic>();
    ASSERT_TRUE(music);
    // The loaded sounds are checked rather than the clip names, since a name can be set while its
    // file is not found.
    EXPECT_TRUE(music->loop.sound && music->fanfare.sound) << "the loop and the fanfare it dips under load";
}

}  // namespace
