// The celebration of a won level, the pulses of scale and colour, and the effect registry.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/highlight.h"
#include "board/spawner.h"
#include "effects_fixture.h"
#include "feedback/effects_manager.h"
#include "feedback/finish_particles_manager.h"
#include "feedback/pulsate.h"
#include "feedback/pulsate_image_color.h"
#include "flow/game_state_manager_base.h"
#include "foundation/motion_settings.h"
#include "platform/prefs.h"
#include "platform/transform.h"
#include "platform/ui/image.h"

namespace {

using effects_test::kFrame;

// Drives the feedback components with game events or direct calls and samples what the player
// would see: which effects are active, how far the highlight has gone, an object's scale or an
// image's colour. The celebration tests share one manager, two effects and a winning ball, and the
// order of events matters, since each state change acts on what the last one left. The pulse tests
// build their own component for each case and step the scene through the pulse frame by frame.
// Switching effects shows at once, while pulses and clearing need frames to run.
class Celebration : public effects_test::EffectsFixture {
protected:
    Celebration() {
        // The effects must exist before the manager is added, because the setup callback below
        // copies them into its particles list.
        for (const char* name : {"Confetti A", "Confetti B"}) effects.push_back(&scene.CreateObject(name));
        finish = &Add<FinishParticlesManager>("Celebration",
                                              [this](FinishParticlesManager& f, engine::SceneObject&) {
                                                  for (engine::SceneObject* e : effects)
                                                      f.particles.emplace_back(e);
                                              });
        engine::SceneObject& ballObject = scene.CreateObject("Ball");
        highlight = &ballObject.AddComponent<Highlight>();
        ball = &ballObject.AddComponent<Ball>();
        // The ball's highlight is wired by hand, as no template does it here; the test reads the
        // pulse through this same component.
        ball->highlight = highlight;
        // One frame lets the manager start, after which the effects are expected to be off.
        scene.Step(kFrame);
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (engine::SceneObject* e : effects) shown.push_back(e->activeSelf());
        return shown;
    }
    // The event is raised with both ends of the change, since the manager's reaction depends on
    // the state left as well as the one entered.
    static void Change(GameState from, GameState to) {
        GameStateManagerBase::GameStateChangedEvent.Raise(GameStateChange{from, to});
    }

    std::vector<engine::SceneObject*> effects;
    FinishParticlesManager* finish;
    Highlight* highlight;
    Ball* ball;
};

// The rows run in order against one manager, so each expectation includes what earlier rows left
// behind. The win in row two turns the effects on, the next two rows must leave them on, the fifth
// turns them off, and the last shows that a win not coming from play does not turn them on again.
TEST_F(Celebration, OnlyWinningAndReturningToTheMenuSwitchTheEffects) {
    const std::vector<bool> off{false, false}, on{true, true};
    EXPECT_EQ(Shown(), off) << "off from the start";
    // clang-format off
    struct Case { GameState from, to; const std::vector<bool>& after; };
    const Case cases[] = {
        {GameState::MainMenu,      GameState::Gameplay,      off},
        {GameState::Gameplay,      GameState::LevelComplete, on},
        {GameState::LevelFailed,   GameState::MainMenu,      on},   // only a won level's menu turns them off
        {GameState::LevelComplete, GameState::Settings,      on},
        {GameState::LevelComplete, GameState::MainMenu,      off},
        {GameState::MainMenu,      GameState::LevelComplete, off},  // not won in play
    };
    // clang-format on
    for (const Case& c : cases) {
        Change(c.from, c.to);
        EXPECT_EQ(Shown(), c.after) << ToString(c.from) << " -> " << ToString(c.to);
    }
}

TEST_F(Celebration, WithLessMotionAStoredChoiceKeepsTheBurstsOffAndTheBallStillGlows) {
    MotionSettings::SetReduced(true);
    Change(GameState::Gameplay, GameState::LevelComplete);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
    EXPECT_TRUE(finish->doHighlight) << "the winning ball still pulses";
    // The fallback of -1 tells a choice that was never stored apart from a stored 0 or 1.
    EXPECT_EQ(engine::Prefs::GetInt("ReducedMotionKey", -1), 1);
    MotionSettings::SetReduced(false);
    // Goes back through the menu first, so the second win starts a new celebration with the
    // setting lifted.
    Change(GameState::LevelComplete, GameState::MainMenu);
    Change(GameState::Gameplay, GameState::LevelComplete);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true}));
}

TEST_F(Celebration, TheWinningBallPulsesFromHalfWayRisingFirstUntilTheMenu) {
    // The winning ball is announced before the level completes, so the manager already knows which
    // highlight to pulse when the celebration begins.
    Spawner::TargetReachedEvent.Raise(ball);
    Change(GameState::Gameplay, GameState::LevelComplete);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        scene.Step(kFrame);
        seen.push_back(highlight->interpolator);
    }
    // Sample i is taken i frames into the wave, not i + 1: the first step gives sin(0) and so
    // exactly 0.5, and the next must be higher.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[i], 0.5f + 0.5f * std::sin(i * kFrame * finish->ballHighlightPulseSpeed), 1e-5f)
            << i;
    EXPECT_GT(seen[1], seen[0]);
    Change(GameState::LevelComplete, GameState::MainMenu);
    // Read after the return to the menu, then compared three frames later: the pulse has stopped
    // where it was, whatever that value is.
    const float stopped = highlight->interpolator;
    scene.Run(3, kFrame);
    EXPECT_FLOAT_EQ(highlight->interpolator, stopped);
}

TEST_F(Celebration, AWinningBallThatIsGoneIsLeftAlone) {
    Spawner::TargetReachedEvent.Raise(ball);
    Change(GameState::Gameplay, GameState::LevelComplete);
    // Ball and highlight sit on the same object, so both go at once in the middle of the pulse.
    engine::DestroyImmediate(&ball->gameObject());
    scene.Run(2, kFrame);  // nothing to pulse, nothing to crash on
    // The manager's reference must turn false when its ball is destroyed, which lets the pulse
    // notice the loss and not touch a dead object.
    EXPECT_FALSE(finish->ball);
}

class Pulses : public effects_test::EffectsFixture {
protected:
    // Builds a badge at the given resting scale with a pulse on it. The scale is set in the setup
    // callback, ahead of any frame, so it is the one the pulse has to return to.
    Pulsate& AddPulsate(float amplitude, engine::Curve curve, float duration,
                        engine::Vec3 scale = {2, 2, 2}) {
        return Add<Pulsate>("Badge", [&](Pulsate& p, engine::SceneObject& o) {
            o.transform().SetLocalScale(scale);
            // The amplitude is authored only, so it comes in as a designer writes it.
            nlohmann::json j{{"amplitude", amplitude}, {"duration", duration}};
            engine::Fields f = engine::Fields::Loader(j, {"test", "Badge", "Pulsate"}, nullptr);
            p.Describe(f);
            // Set after Describe, so that reading the authored fields cannot replace the curve the
            // case asks for.
            p.curve = curve;
        });
    }
};

// The expected scale is the resting scale times 1 + amplitude * curve, with the curve held between
// 0 and 1. A linear curve at 7/8 gives 2 * (1 + 0.5 * 0.875) = 2.875. A curve climbing to 4 is
// held at 1 and gives 3, one falling to -4 is held at 0 and stays at 2, and a pulse without
// duration never leaves 2.
TEST_F(Pulses, APulseSwellsAlongTheCurveWithinItsRangeAndEndsOnTheRestingScale) {
    // clang-format off
    struct Case { const char* name; float amplitude; engine::Curve curve; float duration; float peak; };
    const Case cases[] = {
        {"rises to full",    0.5f, engine::Curve::Linear(0, 0, 1, 1),  1.0f, 2.875f},  // last step at t = 7/8
        {"no amplitude",     0.0f, engine::Curve::Linear(0, 0, 1, 1),  1.0f, 2.0f},
        {"overshoot held",   0.5f, engine::Curve::Linear(0, 0, 1, 4),  1.0f, 3.0f},
        {"undershoot held",  0.5f, engine::Curve::Linear(0, 0, 1, -4), 1.0f, 2.0f},
        {"no duration",      0.5f, engine::Curve::Linear(0, 0, 1, 1),  0.0f, 2.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        Pulsate& p = AddPulsate(c.amplitude, c.curve, c.duration);
        p.DoPulse();
        float peak = p.transform().localScale().x, low = peak;
        // Twelve steps outlast the one second pulse, so the loop sees both its peak and its end.
        for (int i = 0; i < 12; ++i) {
            scene.Step(kFrame);
            peak = std::max(peak, p.transform().localScale().x);
            low = std::min(low, p.transform().localScale().x);
        }
        EXPECT_NEAR(peak, c.peak, 0.01f) << c.name;
        EXPECT_GE(low, 2.0f) << c.name;
        // Compared exactly: a finished pulse puts back the resting scale itself, so repeated
        // pulses cannot drift.
        EXPECT_EQ(p.transform().localScale(), engine::Vec3(2, 2, 2)) << c.name;
        engine::DestroyImmediate(&p.gameObject());
    }
}

TEST_F(Pulses, APulseBeforeTheFirstFrameSwellsFromTheAuthoredScaleNotFromNothing) {
    Pulsate& p = AddPulsate(0.5f, engine::Curve::Linear(0, 0, 1, 1), 0.5f);
    p.DoPulse();  // created, not yet started
    EXPECT_EQ(p.transform().localScale(), engine::Vec3(2, 2, 2));
    // Six frames run past the half second pulse, so the scale read here is the one it restored.
    scene.Run(6, kFrame);
    EXPECT_EQ(p.transform().localScale(), engine::Vec3(2, 2, 2));
}

TEST_F(Pulses, AnInactiveObjectDoesNotPulseEvenOnceActivated) {
    Pulsate& p = AddPulsate(0.5f, engine::Curve::Linear(0, 0, 1, 1), 0.5f);
    scene.Step(kFrame);
    p.gameObject().SetActive(false);
    // The request made while the object is off is dropped, not kept for later; the frame after
    // activation must show the plain resting scale.
    p.DoPulse();
    p.gameObject().SetActive(true);
    scene.Step(kFrame);
    EXPECT_EQ(p.transform().localScale(), engine::Vec3(2, 2, 2));
}

TEST_F(Pulses, PulseOnEnablePulsesEachTimeTheObjectAppears) {
    Pulsate& p = AddPulsate(0.5f, engine::Curve::Linear(0, 0, 1, 1), 0.5f);
    p.pulseOnEnable = true;
    // The badge exists before the flag is set, so it is switched off and on to be enabled once
    // with the flag in force.
    p.gameObject().SetActive(false);
    p.gameObject().SetActive(true);
    scene.Step(kFrame);
    EXPECT_GT(p.transform().localScale().x, 2.0f);
}

TEST_F(Pulses, AColourPulseBlendsAndReturnsAndALevelLoadBeforeTheFirstFrameKeepsTheColour) {
    const engine::ColorRGBA gold{1, 0.8f, 0.3f, 1}, white = engine::ColorRGBA::White();
    engine::Image* image = nullptr;
    PulsateImageColor& p = Add<PulsateImageColor>("Badge", [&](PulsateImageColor& c, engine::SceneObject& o) {
        image = &o.AddComponent<engine::Image>();
        image->color = gold;
        c.image = image;
        c.targetColor = white;
        c.curve = engine::Curve::Linear(0, 0, 1, 1);
        c.duration = 0.5f;
    });
    // Called before the resting colour has been captured in a first frame; writing that colour
    // back now would paint over the gold.
    p.Initialize();  // a level load ahead of the first frame
    EXPECT_EQ(image->color, gold) << "not painted with an uncaptured colour";
    p.DoPulse();
    scene.Run(2, kFrame);
    // Blue tells the blend best: gold has 0.3 and white 1, while red is 1 in both.
    EXPECT_GT(image->color.b, gold.b);
    // The target turns black in mid-pulse. Any share of black mixed into gold brings blue below
    // 0.3, so one step is enough to show that the new target is used.
    p.SetTargetColor({0, 0, 0, 1});
    scene.Step(kFrame);
    EXPECT_LT(image->color.b, gold.b) << "the new target from the next step";
    scene.Run(4, kFrame);
    EXPECT_EQ(image->color, gold);
}

TEST_F(Pulses, TheEffectRegistryClearsActiveEffectsOnTheWayIntoTheMenu) {
    // The registry gets one active child, one inactive child and one object outside its own
    // hierarchy, so each way of being cleared or spared is covered.
    EffectsManager& effects = Add<EffectsManager>("Effects", [](EffectsManager&, engine::SceneObject& o) {
        o.AddChild(engine::SceneObject::Create("Burst"));
        o.AddChild(engine::SceneObject::Create("Parked")).SetActive(false);
    });
    engine::SceneObject& registered = scene.CreateObject("Registered");
    effects.Register(&registered);
    // Registered twice on purpose: a duplicate entry must not upset the clearing.
    effects.Register(&registered);
    scene.Step(kFrame);

    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::MainMenu, GameState::Gameplay});
    scene.Step(kFrame);
    EXPECT_EQ(effects.gameObject().children().size(), 2u) << "only the main menu clears";

    // Taken while the object is alive, so that it can report the destruction by turning false; a
    // plain pointer could not.
    engine::Ref<engine::SceneObject> kept(&registered);
    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::LevelComplete, GameState::MainMenu});
    // Destroyed objects are gone after the next frame, so the children are counted only once it
    // has run.
    scene.Step(kFrame);
    ASSERT_EQ(effects.gameObject().children().size(), 1u);
    EXPECT_EQ(effects.gameObject().children()[0]->name(), "Parked");
    EXPECT_FALSE(kept);
    EXPECT_TRUE(effects.registered.empty());
    GameStateManagerBase::GameStateChangedEvent.Raise({GameState::MainMenu, GameState::MainMenu});
    scene.Step(kFrame);  // nothing left to destroy
    EXPECT_EQ(effects.gameObject().children().size(), 1u);
}

}  // namespace
