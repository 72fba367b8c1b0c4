// The shipped main scene's screens, played with taps at the places where their buttons are drawn.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/spawner.h"
#include "flow/game_state_manager_base.h"
#include "flow/level_manager_base.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"  // state names in failure messages
#include "support/game_journey.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kScreens[] = {"InGame", "MainMenu", "LevelComplete", "LevelFailed", "Settings", "LevelMap"};

class ShippedMainScene : public test_support::GameJourney {
protected:
    ShippedMainScene() {
        StartWithSeed(test_support::kUnseeded);
        loads = LevelManagerBase::LevelLoadedEvent.Connect([this](Level*) { ++loadCount; });
        scene().Step(kFrame);
    }

    bool Showing(const std::string& screen) { return Find(screen + "/Contents").activeSelf(); }
    std::vector<std::string> ScreensShowing() {
        std::vector<std::string> showing;
        for (const char* screen : kScreens)
            if (Showing(screen)) showing.emplace_back(screen);
        return showing;
    }

    // A tap in the middle of the element, as drawn, then time for every fade to end.
    void Tap(const std::string& path) {
        taps_.Tap(engine::Time::frameCount() + 1, RectOf(path).center());
        scene().Run(2, kFrame);
    }
    // Long enough for the slowest rule: the win's beat and fade.
    void Settle() { scene().Run(90, kFrame); }

    engine::Connection loads;
    int loadCount = 0;
};

// A finger needs 9 mm: checked on phones of the shapes the game supports at their real densities.
TEST_F(ShippedMainScene, EveryButtonIsFingerSizedAndOnTheScreen) {
    struct Phone {
        engine::Vec2 screen;
        float dotsPerInch;
    };
    // clang-format off
    const Phone phones[] = {
        {{1080, 1920}, 401},  // 5.5", 16:9
        {{1080, 2400}, 405},  // 6.5", 20:9
        {{1170, 2532}, 460},  // 6.1", 19.5:9
        {{720, 1600}, 270},   // 6.5", 20:9
        {{1080, 2520}, 422},  // 6.5", 21:9
        {{1536, 2048}, 264},  // 9.7" tablet, 4:3
    };
    // clang-format on
    constexpr float kFingerMillimetres = 9;
    for (const Phone& phone : phones) {
        engine::Input::SetScreenSize(phone.screen);
        const float finger = kFingerMillimetres / 25.4f * phone.dotsPerInch;
        std::vector<engine::Button*> buttons;
        Find("").GetComponentsInChildren(buttons, true);
        ASSERT_GE(buttons.size(), 6u);
        for (const engine::Button* button : buttons) {
            const engine::Rect rect = button->GetComponent<engine::RectTransform>()->screenRect();
            const std::string name = button->gameObject().Path() + " on " + std::to_string(phone.screen.x) +
                                     "x" + std::to_string(phone.screen.y);
            EXPECT_GE(std::min(rect.size.x, rect.size.y), finger) << name;
            EXPECT_TRUE(engine::Rect({0, 0}, phone.screen).Contains(rect.min)) << name;
            EXPECT_TRUE(engine::Rect({0, 0}, phone.screen).Contains(rect.min + rect.size)) << name;
        }
    }
}

TEST_F(ShippedMainScene, TapsLeadFromTheMenuThroughSettingsAndALevelIntoTheNext) {
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"}) << "the start shows the menu alone";
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 1");
    const int loadsAtStart = loadCount;

    Tap("MainMenu/Contents/SettingsButton");
    EXPECT_EQ(State(), GameState::Settings) << "the settings button lies outside the tap area";
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"Settings"});
    Tap("Settings/Contents/Panel/CloseButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(loadCount, loadsAtStart) << "nothing was stepped";
    Settle();  // the settings fade out before the menu comes back

    Tap("MainMenu/Contents/SettingsButton");
    Settle();  // the menu fades out before the settings come in
    Tap("Settings/Contents/Panel/IncrementLevelButton");
    Tap("Settings/Contents/Panel/IncrementLevelButton");
    Tap("Settings/Contents/Panel/DecrementLevelButton");
    EXPECT_EQ(TextOf("Settings/Contents/Panel/LevelText"), "Level 2");
    Tap("Settings/Contents/Panel/CloseButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(loadCount, loadsAtStart + 1);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 2");

    Tap("MainMenu/Contents/MainMenuTap");
    EXPECT_EQ(State(), GameState::Gameplay);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"InGame"});
    const int target = engine::Assets::Load<IntVariable>("variables/TargetValue.json")->Value();
    EXPECT_GE(target, 4);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/TargetBadge/TargetText"), "Target " + std::to_string(target));
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/LevelText"), "Level 2");

    Spawner::TargetReachedEvent.Raise(nullptr);
    ASSERT_EQ(State(), GameState::LevelComplete);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"LevelComplete"});
    Tap("LevelComplete/Contents/NextLevelButton");
    EXPECT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(engine::Prefs::GetInt("LevelIndex"), 2);
    Settle();
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 3");
}

// The target is reached: the game is in LevelComplete at once, but the winning board stays in
// full view for a beat before the level-complete screen comes in.
TEST_F(ShippedMainScene, TheWinningBoardIsShownForABeatBeforeTheLevelCompleteScreen) {
    Tap("MainMenu/Contents/MainMenuTap");
    Settle();
    Spawner::TargetReachedEvent.Raise(nullptr);
    EXPECT_EQ(State(), GameState::LevelComplete);
    auto* screen = Find("LevelComplete").GetComponent<engine::CanvasGroup>();
    int hiddenFrames = 0;
    while (!Showing("LevelComplete") && hiddenFrames < 600) {
        EXPECT_EQ(screen->alpha, 0);
        scene().Step(kFrame);
        ++hiddenFrames;
    }
    EXPECT_GE(hiddenFrames, 50) << "about a second of the board alone";
    EXPECT_LE(hiddenFrames, 80);
    scene().Run(30, kFrame);
    EXPECT_EQ(screen->alpha, 1);
    EXPECT_EQ(ScreensShowing(), std::vector<std::string>{"LevelComplete"});
}

// The celebration belongs to the level-complete screen: it is on while the screen shows and gone,
// every particle with it, once the next level's menu is up.
TEST_F(ShippedMainScene, TheCelebrationEndsWithItsScreen) {
    auto particlesInFlight = [this] {
        std::size_t count = 0;
        for (const auto& root : scene().roots()) {
            std::vector<engine::ParticleSystem*> systems;
            root->GetComponentsInChildren(systems);
            for (const engine::ParticleSystem* system : systems)
                if (system->gameObject().activeInHierarchy()) count += system->particleCount();
        }
        return count;
    };
    Tap("MainMenu/Contents/MainMenuTap");
    Settle();
    // The board reaches its target as in play: the winning burst flies from the ball.
    Spawner& board = *Spawner::Instance();
    ASSERT_FALSE(board.balls.empty());
    board.spawnInfo.target = board.balls.front()->index;
    ASSERT_TRUE(board.TargetReachedCheck());
    ASSERT_EQ(State(), GameState::LevelComplete);
    // A quick player taps "Next level" as soon as it shows, with the burst still in the air.
    auto takesTaps = [this] {
        const auto group = engine::CanvasGroup::EffectiveOf(Find("LevelComplete/Contents/NextLevelButton"));
        return group.interactable && group.blocksRaycasts && group.alpha > 0;
    };
    for (int frame = 0; frame < 120 && !takesTaps(); ++frame) scene().Step(kFrame);
    EXPECT_GT(particlesInFlight(), 0u) << "no celebration to look at";
    Tap("LevelComplete/Contents/NextLevelButton");
    ASSERT_EQ(State(), GameState::MainMenu);
    EXPECT_EQ(particlesInFlight(), 0u) << "the celebration outlives its screen";
    Settle();
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(particlesInFlight(), 0u) << "confetti falls over the next level's menu";
}

// On every shipped board and both phone shapes, the buttons of the end screens leave the board
// in sight: a player reaches for them without covering the balls.
TEST_F(ShippedMainScene, TheEndScreensButtonsStayClearOfEveryShippedBoard) {
    LevelManagerBase& levels = *LevelManagerBase::Instance();
    const engine::Camera& camera = *engine::Camera::main();
    for (engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}}) {
        engine::Input::SetScreenSize(screen);
        for (int index = 0; index < levels.LevelCount(); ++index) {
            levels.SetLevelIndex(index);
            // No frame is stepped after the load, so the balls are compared where LoadLevel leaves
            // them, before any physics can move them.
            levels.LoadLevel();
            ASSERT_TRUE(levels.LevelLoaded());
            for (const char* button :
                 {"LevelComplete/Contents/NextLevelButton", "LevelFailed/Contents/RetryButton"}) {
                const engine::Rect rect = Find(button).GetComponent<engine::RectTransform>()->screenRect();
                for (const engine::Ref<Ball>& ball : Spawner::Instance()->balls) {
                    const engine::Vec3 centre = ball->transform().position();
                    const engine::Vec2 at(camera.WorldToScreenPoint(centre));
                    // A point half a world unit above the centre is projected too, and its
                    // distance from the projected centre gives the ball's radius in pixels for
                    // this camera and screen.
                    const engine::Vec2 top(camera.WorldToScreenPoint(centre + engine::Vec3(0, 0.5f, 0)));
                    const float radius = glm::length(top - at);
                    // Screen y grows upwards, so the ball's lowest point must lie above the
                    // button's top edge. With a centre at y 900 and a radius of 60, the button has
                    // to end below 840.
                    EXPECT_GT(at.y - radius, rect.min.y + rect.size.y)
                        << button << " covers " << ball->gameObject().name() << " of level " << index + 1
                        << " on " << screen.y;
                }
            }
        }
    }
}

// The tap that starts a reloaded level fades the menu out and the game in like any other tap.
TEST_F(ShippedMainScene, AfterASettingsReloadTheTapFadesLikeAnyOther) {
    auto alphaOf = [this](const std::string& screen) {
        return Find(screen).GetComponent<engine::CanvasGroup>()->alpha;
    };
    // The alpha of the in-game screen over the frames after a tap on the menu.
    auto fadeAfterTap = [&] {
        const engine::Vec2 at = Find("MainMenu/Contents/MainMenuTap")
                                    .GetComponent<engine::RectTransform>()
                                    ->screenRect()
                                    .center();
        taps_.Tap(engine::Time::frameCount() + 1, at);
        std::vector<float> alphas;
        for (int frame = 0; frame < 20; ++frame) {
            scene().Step(kFrame);
            alphas.push_back(alphaOf("InGame"));
            if (frame == 3) {
                EXPECT_GT(alphaOf("MainMenu"), 0) << "the menu fades out";
            }
        }
        return alphas;
    };
    const std::vector<float> first = fadeAfterTap();
    EXPECT_EQ(State(), GameState::Gameplay);
    ASSERT_GT(first[3], 0);
    ASSERT_LT(first[3], 1) << "the shipped rules fade the game in";

    Spawner::TargetReachedEvent.Raise(nullptr);
    Settle();
    Tap("LevelComplete/Contents/NextLevelButton");
    Settle();
    Tap("MainMenu/Contents/SettingsButton");
    Settle();
    Tap("Settings/Contents/Panel/DecrementLevelButton");
    const int loadsBefore = loadCount;
    Tap("Settings/Contents/Panel/CloseButton");
    ASSERT_EQ(loadCount, loadsBefore + 1) << "closing the settings reloads the level";
    Settle();
    ASSERT_EQ(State(), GameState::MainMenu);

    EXPECT_EQ(fadeAfterTap(), first);
    EXPECT_EQ(State(), GameState::Gameplay);
}

// Steps `frames` frames of a change of screens; on every one, two texts that can both be seen
// never overlap unless they say the same at the same place (one text shared by two screens, or a
// drop shadow a few pixels off).
constexpr float kSamePlace = 12;

void ExpectNoTextsOverlap(engine::Scene& scene, int frames, const std::string& change) {
    for (int frame = 0; frame < frames; ++frame) {
        scene.Step(kFrame);
        std::vector<engine::Canvas*> canvases;
        std::vector<engine::DrawItem> items;
        scene.FindService<engine::EventSystem>()->CanvasesInDrawOrder(canvases);
        for (engine::Canvas* canvas : canvases) engine::BuildDrawList(*canvas, items);
        std::vector<std::pair<const engine::Text*, engine::Rect>> texts;
        for (const engine::DrawItem& item : items)
            if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic))
                if (!text->text.empty() && text->color.a * item.group.alpha > 0.02f)
                    texts.emplace_back(text, item.screenRect);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const engine::Rect &a = texts[i].second, &b = texts[j].second;
                const bool overlap = a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x &&
                                     a.min.y < b.min.y + b.size.y && b.min.y < a.min.y + a.size.y;
                const bool oneText = texts[i].first->text == texts[j].first->text &&
                                     glm::length(a.center() - b.center()) < kSamePlace;
                EXPECT_FALSE(overlap && !oneText)
                    << change << ", frame " << frame << ": \"" << texts[i].first->text << "\" ("
                    << texts[i].first->gameObject().Path() << ") over \"" << texts[j].first->text << "\" ("
                    << texts[j].first->gameObject().Path() << ")";
            }
    }
}

TEST_F(ShippedMainScene, FadesNeverStackTwoTextsAndAnEndScreenLeavesWithItsLevel) {
    Tap("MainMenu/Contents/SettingsButton");
    ExpectNoTextsOverlap(scene(), 20, "menu to settings");
    // The settings panel fades out with the dimmed screen around it.
    Tap("Settings/Contents/Panel/CloseButton");
    scene().Run(3, kFrame);  // into the fade
    EXPECT_LT(engine::CanvasGroup::EffectiveOf(Find("Settings/Contents/Backdrop")).alpha, 0.99f)
        << "no fade to look at";
    EXPECT_LT(engine::CanvasGroup::EffectiveOf(Find("Settings/Contents/Panel")).alpha, 0.99f)
        << "the panel stayed solid as its screen faded";
    EXPECT_FALSE(engine::CanvasGroup::EffectiveOf(Find("Settings/Contents/Panel")).blocksRaycasts)
        << "the panel's buttons take taps on the way out";
    ExpectNoTextsOverlap(scene(), 20, "settings to menu");

    Tap("MainMenu/Contents/MainMenuTap");
    ExpectNoTextsOverlap(scene(), 30, "menu to play");
    Spawner::TargetReachedEvent.Raise(nullptr);
    ExpectNoTextsOverlap(scene(), 100, "play to level complete");  // the win's beat, then the fade

    ASSERT_EQ(TextOf("LevelComplete/Contents/LevelText"), "Level 1");
    Tap("LevelComplete/Contents/NextLevelButton");
    ASSERT_EQ(engine::Prefs::GetInt("LevelIndex"), 1);
    // The next level's board is there at once, so the screen goes with the level it spoke of
    // rather than fading over the new board.
    EXPECT_FALSE(Showing("LevelComplete"));
    ExpectNoTextsOverlap(scene(), 30, "level complete to menu");
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 2");

    // Shown again, the screen says what is true now.
    Tap("MainMenu/Contents/MainMenuTap");
    Settle();
    Spawner::TargetReachedEvent.Raise(nullptr);
    Settle();
    EXPECT_EQ(TextOf("LevelComplete/Contents/LevelText"), "Level 2");
}

// Every screen at rest, on phones, a square and a landscape window: no two texts or buttons on
// show overlap (a label inside its own button aside, and a text two screens show at one place),
// and each lies on the screen whole.
const engine::Vec2 kLayoutScreens[] = {{1080, 1920}, {1080, 2400}, {1080, 2520}, {720, 1600},
                                       {1536, 2048}, {1080, 1080}, {1920, 1080}};

void ExpectScreenLaidOut(engine::Scene& scene, const std::string& screenName) {
    for (const engine::Vec2 size : kLayoutScreens) {
        engine::Input::SetScreenSize(size);
        scene.Step(kFrame);
        const std::string where = screenName + " on " + std::to_string(static_cast<int>(size.x)) + "x" +
                                  std::to_string(static_cast<int>(size.y));
        std::vector<engine::Canvas*> canvases;
        std::vector<engine::DrawItem> items;
        scene.FindService<engine::EventSystem>()->CanvasesInDrawOrder(canvases);
        for (engine::Canvas* canvas : canvases) engine::BuildDrawList(*canvas, items);
        struct Element {
            const engine::SceneObject* object;
            std::string text;  // empty for a button
            engine::Rect rect;
        };
        std::vector<Element> elements;
        for (const engine::DrawItem& item : items) {
            if (item.graphic->color.a * item.group.alpha <= 0.02f) continue;
            const engine::SceneObject& object = item.graphic->gameObject();
            if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic)) {
                if (!text->text.empty()) elements.push_back({&object, text->text, item.screenRect});
            } else if (object.GetComponent<engine::Selectable>()) {
                elements.push_back({&object, "", item.screenRect});
            }
        }
        ASSERT_GE(elements.size(), 3u) << where << ": nothing on show";
        const engine::Rect screen({0, 0}, size);
        for (const Element& e : elements) {
            EXPECT_TRUE(screen.Contains(e.rect.min) && screen.Contains(e.rect.min + e.rect.size))
                << where << ": " << e.object->Path() << " leaves the screen";
        }
        for (std::size_t i = 0; i < elements.size(); ++i)
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                const Element &a = elements[i], &b = elements[j];
                if (a.object->transform().IsChildOf(b.object->transform()) ||
                    b.object->transform().IsChildOf(a.object->transform()))
                    continue;
                const bool overlap = a.rect.min.x < b.rect.min.x + b.rect.size.x &&
                                     b.rect.min.x < a.rect.min.x + a.rect.size.x &&
                                     a.rect.min.y < b.rect.min.y + b.rect.size.y &&
                                     b.rect.min.y < a.rect.min.y + a.rect.size.y;
                const bool oneText = !a.text.empty() && a.text == b.text &&
                                     glm::length(a.rect.center() - b.rect.center()) < kSamePlace;
                EXPECT_FALSE(overlap && !oneText)
                    << where << ": " << a.object->Path() << " (\"" << a.text << "\") over "
                    << b.object->Path() << " (\"" << b.text << "\")";
            }
    }
    engine::Input::SetScreenSize({1080, 1920});
    scene.Step(kFrame);
}

TEST_F(ShippedMainScene, EveryScreenGivesEachTextAndButtonItsOwnPlace) {
    // A level with a limit, so that the in-game bar counts shots.
    LevelManagerBase& levels = *LevelManagerBase::Instance();
    levels.SetLevelIndex(3);
    levels.LoadLevel();
    Settle();
    ASSERT_FALSE(engine::Assets::Load<IntVariable>("variables/ShotsLeft.json")->Value() == 0)
        << "level 4 has no shot limit to show";
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    ExpectScreenLaidOut(scene(), "the main menu");

    Tap("MainMenu/Contents/ShopButton");
    Settle();
    ASSERT_EQ(State(), GameState::Shop);
    ExpectScreenLaidOut(scene(), "the shop");
    Tap("Shop/Contents/Card4");
    ASSERT_TRUE(Find("Shop/Contents/Confirm").activeInHierarchy());
    ExpectScreenLaidOut(scene(), "the shop's question");
    Tap("Shop/Contents/Confirm/Panel/CancelButton");
    Tap("Shop/Contents/CloseButton");
    Settle();
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});

    Tap("MainMenu/Contents/LevelMapButton");
    Settle();
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"LevelMap"});
    ExpectScreenLaidOut(scene(), "the level map");
    Tap("LevelMap/Contents/CloseButton");
    Settle();
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"MainMenu"});
    // Far along, and scrolled back until the player's level is the highest stop on show.
    levels.SetLevelIndex(40);
    Tap("MainMenu/Contents/LevelMapButton");
    Settle();
    const engine::Vec2 from =
        Find("LevelMap/Contents/Stop5").GetComponent<engine::RectTransform>()->screenRect().center();
    const float stop =
        Find("LevelMap/Contents/Stop2").GetComponent<engine::RectTransform>()->screenRect().center().y -
        Find("LevelMap/Contents/Stop1").GetComponent<engine::RectTransform>()->screenRect().center().y;
    const std::uint64_t at = engine::Time::frameCount() + 1;
    taps().Down(at, from);
    taps().Move(at + 1, from + engine::Vec2(0, stop * 1.5f));
    taps().Move(at + 2, from + engine::Vec2(0, stop * 3));
    taps().Up(at + 3, from + engine::Vec2(0, stop * 3));
    Settle();
    ASSERT_TRUE(Find("LevelMap/Contents/Stop10/Here").activeInHierarchy());
    ExpectScreenLaidOut(scene(), "the level map scrolled");
    Tap("LevelMap/Contents/CloseButton");
    Settle();
    levels.SetLevelIndex(3);

    Tap("MainMenu/Contents/SettingsButton");
    Settle();
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"Settings"});
    ExpectScreenLaidOut(scene(), "the settings");
    Tap("Settings/Contents/Panel/CloseButton");
    Settle();

    Tap("MainMenu/Contents/MainMenuTap");
    Settle();
    ASSERT_EQ(ScreensShowing(), std::vector<std::string>{"InGame"});
    ASSERT_NE(TextOf("InGame/Contents/TopBar/ShotsText"), "");
    ExpectScreenLaidOut(scene(), "play");

    Spawner::TargetReachedEvent.Raise(nullptr);
    Settle();
    ASSERT_TRUE(Showing("LevelComplete"));
    ExpectScreenLaidOut(scene(), "the level complete screen");
    Tap("LevelComplete/Contents/NextLevelButton");
    Settle();

    Tap("MainMenu/Contents/MainMenuTap");
    Settle();
    GameStateManagerBase::Instance()->SetGameState(GameState::LevelFailed);
    Settle();
    ASSERT_TRUE(Showing("LevelFailed"));
    ExpectScreenLaidOut(scene(), "the level failed screen");
}

}  // namespace
