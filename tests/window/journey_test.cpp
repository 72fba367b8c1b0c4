// A new player's first session, played in a window at a phone's shape and at the tablet's: the
// menu, level 1 with the tutorial hand, a miss, the win and its coins, level 2 won by a chain,
// a level lost for want of shots and retried, the settings. What a player would notice is
// checked as it happens, frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "board/ball.h"
#include "feedback/brenk_hand.h"
#include "feedback/combo_text.h"
#include "feedback/rewards.h"
#include "feedback/text_bubbles_manager.h"
#include "platform/log.h"
#include "platform/ui/ui_coordinates.h"
#include "support/game_under_test.h"
#include "support/journey_session.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

using engine::Vec2;
using engine::Vec2i;
using test_support::JourneySession;

struct Shape {
    const char* name;
    Vec2i size;
};

// clang-format off
const Shape kShapes[] = {
    {"phone", {540, 960}},
    {"tablet", {768, 1024}},
};
// clang-format on

class Journey : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
        engine::Log::SetConsoleEnabled(false);
        window_ = std::make_unique<engine::Window>(GetParam().size, "journey");
        session_ = std::make_unique<JourneySession>(*window_, GetParam().name);
    }
    void TearDown() override {
        session_.reset();
        window_.reset();
    }

    // Frames since `from` (an index into seen()) on which `what` held.
    template <class What>
    int Count(std::size_t from, What what) const {
        int count = 0;
        const auto& seen = session_->seen();
        for (std::size_t i = from; i < seen.size(); ++i) count += what(seen[i]) ? 1 : 0;
        return count;
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<JourneySession> session_;
};

// The "Target N" words keep a margin inside their yellow pill: the box they are fitted into (a
// longer number shrinks to fit it) stands clear of the pill's edges, and so do the words in the
// picture itself.
void ExpectTargetTextPadded(JourneySession& s) {
    const engine::SceneObject* badge = s.Find("UI/InGame/Contents/TopBar/TargetBadge");
    const engine::SceneObject* words = s.Find("UI/InGame/Contents/TopBar/TargetBadge/TargetText");
    ASSERT_TRUE(badge && words);
    const engine::Rect pillBox = JourneySession::PlacementOf(*badge),
                       wordsBox = JourneySession::PlacementOf(*words);
    const engine::Vec2 low = wordsBox.min - pillBox.min,
                       high = pillBox.min + pillBox.size - wordsBox.min - wordsBox.size;
    EXPECT_GE(std::min({low.x, low.y, high.x, high.y}), 0.1f * pillBox.size.y)
        << "the target's words are fitted into a box that reaches the pill's edges";
    s.Screenshot("play.png");
    const test_support::Png png = test_support::Png::Load(s.PathOf("play.png"));
    const int width = png.width, height = png.height;
    const unsigned char* rgb = png.empty() ? nullptr : png.rgb.data();
    ASSERT_NE(rgb, nullptr);
    const engine::Rect r = JourneySession::PlacementOf(*badge);
    auto near = [](const unsigned char* p, int hex, int tolerance) {
        return std::abs(p[0] - ((hex >> 16) & 255)) <= tolerance &&
               std::abs(p[1] - ((hex >> 8) & 255)) <= tolerance && std::abs(p[2] - (hex & 255)) <= tolerance;
    };
    int pill[4] = {width, height, -1, -1}, ink[4] = {width, height, -1, -1};  // x0 y0 x1 y1
    auto grow = [](int* box, int x, int y) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    };
    // Screen rows count up from the bottom, the picture's from the top.
    for (int y = std::max(0, height - static_cast<int>(r.min.y + r.size.y) - 4);
         y < std::min(height, height - static_cast<int>(r.min.y) + 4); ++y)
        for (int x = std::max(0, static_cast<int>(r.min.x) - 4);
             x < std::min(width, static_cast<int>(r.min.x + r.size.x) + 4); ++x) {
            const unsigned char* p = rgb + (y * width + x) * 3;
            if (near(p, 0xffc857, 40)) grow(pill, x, y);
            if (near(p, 0x1f2340, 60)) grow(ink, x, y);
        }
    ASSERT_GE(pill[2], 0) << "no target pill in the picture";
    ASSERT_GE(ink[2], 0) << "no target words in the pill";
    const int pillHeight = pill[3] - pill[1];
    const int margin = std::min({ink[0] - pill[0], pill[2] - ink[2], ink[1] - pill[1], pill[3] - ink[3]});
    EXPECT_GE(margin, pillHeight / 8)
        << "the words come within " << margin << " px of their pill's edge (pill " << pill[2] - pill[0] << "x"
        << pillHeight << " px)";
}

bool InState(const JourneySession::Seen& seen, GameState state) {
    return seen.state == state;
}

TEST_P(Journey, AFirstSessionShowsEachMomentOnceAndClearly) {
    JourneySession& s = *session_;
    const auto levelComplete = [&] { return s.state() == GameState::LevelComplete; };
    const auto menuReady = [&] {
        return s.state() == GameState::MainMenu &&
               s.seen().back().screensWithWords == std::vector<std::string>{"MainMenu"};
    };

    // The menu, with the tutorial hand out of the way of "Tap to play".
    ASSERT_TRUE(s.Until(menuReady, 240)) << "the menu never came in";
    s.Frames(30);
    EXPECT_EQ(Count(0, [](const auto& f) { return f.handShown; }), 0)
        << "the tutorial hand stood over the menu";

    // Level 1: the hand comes with play; a shot over the board misses.
    ASSERT_TRUE(s.TapOn("UI/MainMenu/Contents/MainMenuTap", 20));
    ASSERT_EQ(s.state(), GameState::Gameplay);
    EXPECT_TRUE(s.seen().back().handShown) << "no tutorial hand in the first level's play";
    s.Frames(30);  // a whole tap of the hand
    EXPECT_EQ(Count(0, [](const auto& f) { return !f.handWholeOnScreen; }), 0)
        << "the tutorial hand was cut off by the screen's edge";
    ExpectTargetTextPadded(s);
    const int shotsBefore = JourneySession::SoundsAskedFor("shot");
    const int lightPulsesBeforeTheMiss = JourneySession::HapticsAskedFor(engine::HapticKind::LightImpact);
    const std::size_t missFrom = s.seen().size();
    const int missSoundsBefore = JourneySession::SoundsAskedFor("miss");
    ASSERT_TRUE(s.ShootAtTheTopOfTheHop()) << "the player's ball never came to the top of its hop";
    EXPECT_GT(JourneySession::SoundsAskedFor("shot"), shotsBefore);
    ASSERT_TRUE(s.Until(
        [&] {
            const FSM::PlayerController* p = s.Player();
            return p && p->currentState == p->idleState && p->gameObject().activeSelf();
        },
        300))
        << "the player's ball did not come back after the miss; state " << ToString(s.state());
    EXPECT_EQ(s.state(), GameState::Gameplay) << "the miss ended the level";
    // The miss is answered: a word, a soft sound, a light pulse.
    s.Frames(10);
    EXPECT_GT(Count(missFrom,
                    [](const auto& f) {
                        return std::find(f.bubbles.begin(), f.bubbles.end(), "Miss") != f.bubbles.end();
                    }),
              10)
        << "the miss said nothing";
    EXPECT_EQ(JourneySession::SoundsAskedFor("miss") - missSoundsBefore, 1) << "the miss made no sound";
    EXPECT_EQ(JourneySession::HapticsAskedFor(engine::HapticKind::LightImpact) - lightPulsesBeforeTheMiss, 1)
        << "the miss was not felt";

    // The hand teaches the timing: it marks the ball to strike and presses when a tap would hit
    // it, so a player who taps with the hand wins level 1. The hand goes with the win.
    const BrenkHand* hand = s.game().scene().FindFirst<BrenkHand>();
    ASSERT_NE(hand, nullptr);
    const int pressesBefore = hand->presses();
    ASSERT_TRUE(s.Until([&] { return hand->presses() > pressesBefore; }, 240))
        << "the hand never showed when to tap";
    ASSERT_NE(hand->marked(), nullptr) << "no ball was marked to aim at";
    EXPECT_GT(hand->marked()->highlight->interpolator, 0.05f) << "the marked ball does not show it";
    s.TapAt(s.screen() * Vec2(0.5f, 0.4f), 0);
    ASSERT_TRUE(s.Until(levelComplete, 240)) << "a tap with the hand's press did not win level 1";
    const std::size_t won1 = s.seen().size() - 1;
    s.Until([&] { return s.seen().back().screensWithWords == std::vector<std::string>{"LevelComplete"}; },
            180);
    s.Frames(90);
    s.Screenshot("level1-complete.png");
    EXPECT_EQ(Count(won1, [](const auto& f) { return f.handShown; }), 0)
        << "the tutorial hand stayed after level 1 was won";
    // Each press of the hand sends a ripple out from its fingertip: a light ring that grows as it
    // fades, never a blot beside the finger.
    std::vector<JourneySession::Seen::Ripple> press;  // the first press's ripple, frame by frame
    for (std::size_t i = 0; i < won1; ++i) {
        const auto& r = s.seen()[i].ripple;
        if (r.pieces == 0 && !press.empty()) break;
        if (r.pieces == 0) continue;
        press.push_back(r);
        EXPECT_GE(r.pieces, 8) << "frame " << s.seen()[i].frame << ": the ripple is a blot, not a ring";
        EXPECT_LT(r.offTip, r.radius)
            << "frame " << s.seen()[i].frame << ": the ripple stands beside the fingertip";
        EXPECT_TRUE(r.light) << "frame " << s.seen()[i].frame << ": the ripple is not of a light colour";
    }
    ASSERT_GE(press.size(), 5u) << "the hand pressed without a ripple";
    EXPECT_GT(press.back().radius, 2 * press.front().radius) << "the ripple did not grow";
    const float peak = std::max_element(press.begin(), press.end(), [](auto& a, auto& b) {
                           return a.alpha < b.alpha;
                       })->alpha;
    EXPECT_LT(press.back().alpha, 0.5f * peak) << "the ripple did not fade";

    // Level 2: the player's 2 onto the 2 on the 4 on the 8, a chain of two merges up to the 16.
    const int lightBefore = JourneySession::HapticsAskedFor(engine::HapticKind::LightImpact);
    const int mediumBefore = JourneySession::HapticsAskedFor(engine::HapticKind::MediumImpact);
    const int mergesBefore = JourneySession::SoundsAskedFor("merge");
    ASSERT_TRUE(s.TapOn("UI/LevelComplete/Contents/NextLevelButton", 3));
    ASSERT_TRUE(s.Until(menuReady, 240)) << "level 2's menu never came in";
    s.BotPlays(true);
    ASSERT_TRUE(s.Until(levelComplete, 900)) << "level 2 was not won";
    s.BotPlays(false);
    const std::size_t won2 = s.seen().size() - 1;
    EXPECT_GE(JourneySession::SoundsAskedFor("merge") - mergesBefore, 1) << "the chain made no sound";
    // The chain's "x2!" and "x3!" show while its "+4" and "+8" rise, each clear of the others.
    EXPECT_GT(Count(won2 - 120, [](const auto& f) { return f.combo == "x3!" && !f.bubbles.empty(); }), 5)
        << "the chain's combo never showed beside its bubbles";
    // Every merge is felt, the later ones of a chain firmer than the first.
    EXPECT_GE(JourneySession::HapticsAskedFor(engine::HapticKind::LightImpact) - lightBefore, 1)
        << "the chain's first merge did not vibrate";
    EXPECT_GE(JourneySession::HapticsAskedFor(engine::HapticKind::MediumImpact) - mediumBefore, 1)
        << "the chain's later merge did not vibrate more firmly";

    // The coins of the level burst into the level-complete screen's counter, however long the win
    // holds the screen back.
    ASSERT_TRUE(s.Until([&] { return s.seen().back().burstPlaying; }, 240))
        << "the level-complete coin burst never played";
    ASSERT_TRUE(s.Until([&] { return !s.seen().back().burstPlaying; }, 240))
        << "the coin burst never reached the counter";
    EXPECT_EQ(s.state(), GameState::LevelComplete);
    EXPECT_GT(Count(won2, [](const auto& f) { return f.burstPlaying; }), 10);
    // The rest of the board has stepped back: the winning ball stands alone, whole, under the
    // level-complete screen.
    EXPECT_EQ(Count(won2, [](const auto& f) { return f.ballsUnderEndScreen > 1; }), 0)
        << "other balls stayed on the board under the level-complete screen";
    EXPECT_EQ(Count(won2, [](const auto& f) { return !f.ballsWholeOnScreen; }), 0)
        << "the winning ball was cut off by the screen's edge";
    EXPECT_GT(Count(won2, [](const auto& f) { return f.ballsUnderEndScreen == 1; }), 30);
    s.Screenshot("level2-complete.png");

    // Level 3 cannot be won with its one shot: the screen says why, with a sound.
    const int failSoundsBefore = JourneySession::SoundsAskedFor("level_failed");
    ASSERT_TRUE(s.TapOn("UI/LevelComplete/Contents/NextLevelButton", 3));
    ASSERT_TRUE(s.Until(menuReady, 240)) << "level 3's menu never came in";
    s.BotPlays(true);
    ASSERT_TRUE(s.Until([&] { return s.state() == GameState::LevelFailed; }, 900)) << "level 3 was not lost";
    s.BotPlays(false);
    const std::size_t lost = s.seen().size() - 1;
    EXPECT_EQ(JourneySession::SoundsAskedFor("level_failed") - failSoundsBefore, 1) << "the loss was silent";
    ASSERT_TRUE(s.Until(
        [&] { return s.seen().back().screensWithWords == std::vector<std::string>{"LevelFailed"}; }, 120))
        << "the level-failed screen never came in";
    // Up within a second of the loss: the way back is short.
    EXPECT_LE(s.seen().size() - 1 - lost, 60u);
    s.Frames(40);
    s.Screenshot("level3-failed.png");
    std::vector<engine::Text*> texts;
    s.Find("UI/LevelFailed/Contents")->GetComponentsInChildren(texts);
    std::string said;
    for (const engine::Text* text : texts) said += text->text + "|";
    EXPECT_NE(said.find("Out of shots"), std::string::npos) << said;
    EXPECT_NE(said.find("Target 16"), std::string::npos) << said;

    // Retry: the level again, from its menu.
    ASSERT_TRUE(s.TapOn("UI/LevelFailed/Contents/RetryButton", 3));
    ASSERT_TRUE(s.Until(menuReady, 240)) << "retry did not bring the level's menu back";

    // The settings panel fades in and out with its screen.
    const std::size_t settingsFrom = s.seen().size();
    std::vector<float> panelAlphas;
    ASSERT_TRUE(s.TapOn("UI/MainMenu/Contents/SettingsButton", 0));
    for (int i = 0; i < 40; ++i) {
        s.Frame();
        const engine::SceneObject* panel = s.Find("UI/Settings/Contents/Panel");
        panelAlphas.push_back(
            panel && panel->activeInHierarchy() ? engine::CanvasGroup::EffectiveOf(*panel).alpha : 0.0f);
    }
    EXPECT_EQ(s.state(), GameState::Settings);
    EXPECT_GE(
        std::count_if(panelAlphas.begin(), panelAlphas.end(), [](float a) { return a > 0.05f && a < 0.95f; }),
        3)
        << "the settings panel popped in without a fade";
    ASSERT_TRUE(s.TapOn("UI/Settings/Contents/Panel/CloseButton", 0));
    ASSERT_TRUE(s.Until(menuReady, 120)) << "closing the settings did not bring the menu back";
    EXPECT_GT(Count(settingsFrom, [](const auto& f) { return InState(f, GameState::Settings); }), 0);

    // Over the whole session: one screen's words at a time, no particle filling the picture, and
    // the level-complete screen's words and coins clear of every ball.
    for (const JourneySession::Seen& f : s.seen()) {
        for (const std::string& words : f.bubblesOnHud) ADD_FAILURE() << "frame " << f.frame << ": " << words;
        for (const std::string& words : f.bubblesOnCombo)
            ADD_FAILURE() << "frame " << f.frame << ": " << words;
        for (const std::string& part : f.endScreenOnBalls)
            ADD_FAILURE() << "frame " << f.frame << " (" << ToString(f.state)
                          << "): a ball was drawn on the level-complete screen's " << part;
        EXPECT_LE(f.screensWithWords.size(), 1u)
            << "frame " << f.frame << " showed the words of " << f.screensWithWords.front() << " and "
            << f.screensWithWords.back();
        EXPECT_LT(f.largestParticle, 0.03f) << "frame " << f.frame << ": one particle covered "
                                            << f.largestParticle * 100 << "% of the screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Journey, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& p) { return std::string(p.param.name); });

// On every phone and the tablet the combo's "x2!" has a band of its own: under the HUD and its
// coin counter, and above the highest a chain's "+N" bubble may rise.
TEST(JourneyShapes, TheCombosWordsStandBetweenTheHudAndTheBubblesOnEveryShape) {
    engine::Log::SetConsoleEnabled(false);
    // clang-format off
    const Vec2i shapes[] = {{720, 1280}, {1080, 1920}, {1080, 2340}, {1080, 2400}, {1440, 3200}, {1536, 2048}};
    // clang-format on
    for (const Vec2i size : shapes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        test_support::GameUnderTest run("combo-band");
        AppOptions options = run.Options();
        options.screenWidth = size.x;
        options.screenHeight = size.y;
        run.Start(options);
        Game& game = run.game();
        for (int frame = 0; frame < 3; ++frame) game.Step();
        const ComboText* combo = game.scene().FindFirst<ComboText>();
        const Rewards* rewards = game.scene().FindFirst<Rewards>();
        const TextBubblesManager* bubbles = TextBubblesManager::Instance();
        ASSERT_TRUE(combo && combo->textmesh && rewards && bubbles && bubbles->container);
        const engine::Rect words = JourneySession::PlacementOf(combo->textmesh->gameObject());
        for (const char* hud : {"UI/InGame/Contents/TopBar", "UI/InGame/Contents/Coins"}) {
            const engine::SceneObject* part = test_support::FindPath(game.scene(), hud);
            ASSERT_NE(part, nullptr) << hud;
            EXPECT_LE(words.min.y + words.size.y, JourneySession::PlacementOf(*part).min.y)
                << "the combo's words reach up into " << hud;
        }
        // Screen rows count up from the bottom: a bubble's words stay under this line.
        const engine::SceneObject& layer = bubbles->container->gameObject();
        const float pixelsPerUnit =
            engine::LocalToScreenPoint(layer, {0, 1}).y - engine::LocalToScreenPoint(layer, {0, 0}).y;
        EXPECT_GE(words.min.y, static_cast<float>(size.y) - rewards->bubbleCeiling * pixelsPerUnit)
            << "a chain's bubbles rise into the combo's words";
        EXPECT_GT(words.min.y, 0.5f * static_cast<float>(size.y)) << "the combo's words sit low on the board";
    }
}

// A windowed run that takes screenshots moves the game on by the same 1/60 s every frame,
// whatever the machine's speed, so the frame a screenshot names shows the same moment as in a
// headless run.
TEST(JourneyWindowedRun, ARunThatTakesScreenshotsStepsAFixedSixtiethOfASecond) {
    if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    const test_support::TempDir dir("fixed-step");
    const std::string arguments = "--window 270x480 --frames 45 --data-dir " + (dir / "data").string() +
                                  " --screenshot 45:" + (dir / "shot.png").string() + " --state-out " +
                                  (dir / "state.json").string();
    ASSERT_EQ(test_support::RunMergeshotQuietly(arguments), 0) << arguments;
    std::ifstream in(dir / "state.json");
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.contains("time")) << state.dump();
    EXPECT_NEAR(state["time"].get<double>(), 45.0 / 60.0, 1e-4);
}

}  // namespace
