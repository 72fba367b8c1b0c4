// The camera frames every board and the player's whole hop inside the screen's safe area, on
// every phone shape, portrait or landscape, as large as it fits. Headless: the engine's own
// projection says where each ball lands on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "board/ball.h"
#include "board/spawner.h"
#include "flow/daily_challenge.h"
#include "flow/game_state_manager_base.h"
#include "levelgen/level_generator.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "player/camera_framing.h"
#include "support/game_under_test.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Phones tall and taller, square, tablets, and each of them on its side.
const Vec2 kScreenShapes[] = {
    {1080, 1920}, {1080, 2400}, {1170, 2532}, {720, 1600},  {1080, 1080},
    {1920, 1080}, {1536, 2048}, {2048, 1536}, {1080, 2520}, {2520, 1080},
};

struct Board {
    const char* name;
    std::string level;  // a level template's text
};

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(MERGESHOT_ASSETS_DIR) + "/resources/" + name + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The widest and tallest board the generator makes over its first thousand levels.
std::string LargestMade() {
    GeneratedBoard largest;
    std::size_t largestSize = 0;
    for (int number = 21; number < 1021; ++number) {
        GeneratedBoard board = GenerateBoard(2026, number, false);
        std::size_t tallest = 0;
        for (const std::vector<int>& column : board.columns) tallest = std::max(tallest, column.size());
        if (board.columns.size() * tallest > largestSize) {
            largestSize = board.columns.size() * tallest;
            largest = board;
        }
    }
    return LevelTemplateJson(largest, 1, 0).dump();
}

// The day's challenge of 2026-12-31, as the game makes it.
std::string DailyBoard() {
    const int daily = DailyChallenge::LevelNumber({2026, 12, 31});
    return LevelTemplateJson(GenerateBoard(2026, daily, daily % 5 == 0), 1, 0).dump();
}

std::string Table(const std::string& columns) {
    return R"({"name": "Level 1", "components": [{"type": "Level", "manualValues": true,
        "playerValues": [0], "info": {"target": 10, "table": [)" +
           columns + "]}}]}";
}

std::string Columns(int count, const std::string& column, int emptyFirst = 0) {
    std::string out;
    for (int i = 0; i < emptyFirst + count; ++i)
        out += (i ? ", " : "") + std::string(i < emptyFirst ? R"({"column": []})" : column);
    return out;
}

// Where a run's pixels went: the smallest box around everything drawn, against the safe area.
struct Coverage {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void Add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

class FramingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsoleEnabled(false); }

    // `run` started on a screen of `width` x `height`, its first level `level` (the shipped
    // levels when empty).
    static Game& Boot(test_support::GameUnderTest& run, const std::string& level, int width, int height) {
        AppOptions options = run.Options();
        if (!level.empty()) {
            run.WriteResource("Level 1.json", level);
            options = run.UseOwnResources(options);
        }
        options.screenWidth = width;
        options.screenHeight = height;
        run.Start(options);
        return run.game();
    }
};

// Points all over a ball's body as it is drawn now: its sphere under the full transform, squash
// and all.
void AddBody(const Ball& ball, const engine::Camera& camera, Coverage& coverage, std::vector<Vec2>& out) {
    std::vector<engine::MeshRenderer*> renderers;
    ball.gameObject().GetComponentsInChildren(renderers);
    const engine::Transform& body = renderers.at(0)->transform();
    const engine::Mat4 toWorld = body.localToWorldMatrix();
    constexpr int kRings = 12, kSegments = 24;
    for (int i = 0; i <= kRings; ++i)
        for (int j = 0; j < kSegments; ++j) {
            const float theta = glm::pi<float>() * static_cast<float>(i) / kRings;
            const float phi = glm::two_pi<float>() * static_cast<float>(j) / kSegments;
            const Vec3 local = 0.5f * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                           std::sin(theta) * std::sin(phi));
            const Vec2 screen(camera.WorldToScreenPoint(Vec3(toWorld * engine::Vec4(local, 1))));
            coverage.Add(screen);
            out.push_back(screen);
        }
}

TEST_F(FramingTest, EveryBoardAndTheWholeHopFitTheSafeAreaOnEveryScreenShape) {
    // clang-format off
    const Board boards[] = {
        {"level 1", Shipped("Level 1")},
        {"level 20", Shipped("Level 20")},
        {"the largest made level", LargestMade()},
        {"the daily of 2026-12-31", DailyBoard()},
        {"one column of 26", Table(R"({"column": [0,1,2,3,4,5,6,7,8,9,10,0,1,2,3,4,5,6,7,8,9,10,0,1,2,3]})")},
        {"26 columns of one", Table(Columns(26, R"({"column": [4]})"))},
        {"two empty columns first", Table(Columns(3, R"({"column": [1, 2]})", 2))},
    };
    // clang-format on
    for (const Board& board : boards)
        for (const Vec2 size : kScreenShapes) {
            SCOPED_TRACE(std::string(board.name) + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            test_support::GameUnderTest run("framing");
            Game& game = Boot(run, board.level, static_cast<int>(size.x), static_cast<int>(size.y));
            // The menu's tap, so that the player's ball hops (in the menu it waits at the top).
            engine::ScriptedInput tap;
            tap.Tap(engine::Time::frameCount() + 2, size * 0.5f);
            engine::Input::SetSource(&tap);
            // Play starts on the tap; until then the ball waits where the previous level's hop
            // left it.
            for (int frame = 0; frame < 4; ++frame) game.Step();
            const engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            const auto* framing = camera->gameObject().GetComponent<CameraFraming>();
            ASSERT_NE(framing, nullptr);
            const engine::Rect viewport = framing->SafeViewport();
            const engine::Rect safe{viewport.min * size, viewport.size * size};

            Coverage coverage;
            std::vector<Vec2> points;
            std::vector<Ball*> balls;
            for (const auto& root : game.scene().roots())
                if (root->name() != "Player") root->GetComponentsInChildren(balls);
            ASSERT_FALSE(balls.empty());
            for (const Ball* ball : balls) AddBody(*ball, *camera, coverage, points);
            // The player's ball over more than one whole hop.
            const Ball* player = game.scene().FindObject("Player")->GetComponentInChildren<Ball>();
            ASSERT_NE(player, nullptr);
            for (int frame = 0; frame < 150; ++frame) {
                game.Step();
                AddBody(*player, *camera, coverage, points);
            }
            int outside = 0;
            for (const Vec2 p : points)
                outside += !engine::Rect{safe.min - 1.0f, safe.size + 2.0f}.Contains(p);
            EXPECT_EQ(outside, 0) << "of " << points.size() << " points on the balls; drawn over ("
                                  << coverage.lo.x << ", " << coverage.lo.y << ")-(" << coverage.hi.x << ", "
                                  << coverage.hi.y << ") in a safe area (" << safe.min.x << ", " << safe.min.y
                                  << ")-(" << safe.min.x + safe.size.x << ", " << safe.min.y + safe.size.y
                                  << ")";
            // As large as it fits: the picture spans the safe area's width or its height.
            const Vec2 span = coverage.hi - coverage.lo;
            EXPECT_GT(std::max(span.x / safe.size.x, span.y / safe.size.y), 0.9f)
                << "the board and hop take " << span.x << "x" << span.y << " of " << safe.size.x << "x"
                << safe.size.y;
        }
}

// The menu's words and buttons lie over the screen's edges, never over the board the menu shows:
// every ball, the waiting player's included, is clear of each of them, the day's board too.
TEST_F(FramingTest, TheMenusWordsAndButtonsStayClearOfTheBoardOnEveryScreenShape) {
    const Board boards[] = {
        {"level 1", Shipped("Level 1")},
        {"level 20", Shipped("Level 20")},
        {"the largest made level", LargestMade()},
        {"the daily of 2026-12-31", DailyBoard()},
    };
    for (const Board& board : boards)
        for (const Vec2 size : kScreenShapes) {
            SCOPED_TRACE(std::string(board.name) + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            test_support::GameUnderTest run("framing");
            Game& game = Boot(run, board.level, static_cast<int>(size.x), static_cast<int>(size.y));
            engine::Transform& contents =
                *game.scene().FindObject("UI")->transform().Find("MainMenu/Contents");
            const auto* menu = contents.parent()->gameObject().GetComponent<engine::CanvasGroup>();
            // The menu fades in over the first level's board.
            for (int frame = 0; frame < 120 || (frame < 300 && menu->alpha < 1); ++frame) game.Step();
            ASSERT_EQ(menu->alpha, 1.0f);
            std::vector<std::pair<std::string, engine::Rect>> widgets;
            auto add = [&](engine::Transform& widget) {
                if (widget.gameObject().activeInHierarchy())
                    widgets.emplace_back(
                        widget.gameObject().name(),
                        widget.gameObject().GetComponent<engine::RectTransform>()->screenRect());
            };
            for (std::size_t i = 0; i < contents.childCount(); ++i)
                if (contents.GetChild(i).gameObject().name() != "MainMenuTap") add(contents.GetChild(i));
            add(*contents.Find("MainMenuTap/TapToPlay"));
            ASSERT_GE(widgets.size(), 5u);
            std::vector<Ball*> balls;
            for (const auto& root : game.scene().roots()) root->GetComponentsInChildren(balls);
            ASSERT_GT(balls.size(), 1u) << "the board's balls and the player's";
            for (const Ball* ball : balls) {
                Coverage coverage;
                std::vector<Vec2> points;
                AddBody(*ball, *engine::Camera::main(), coverage, points);
                for (const auto& [name, rect] : widgets) {
                    const bool over =
                        std::any_of(points.begin(), points.end(), [&](Vec2 p) { return rect.Contains(p); });
                    EXPECT_FALSE(over) << name << " lies over the ball of " << ball->gameObject().Path();
                }
            }
        }
}

TEST_F(FramingTest, ANewScreenSizeIsFramedAgain) {
    test_support::GameUnderTest run("framing");
    Game& game = Boot(run, Shipped("Level 20"), 1080, 1920);
    game.Step();
    const engine::Camera* camera = engine::Camera::main();
    const Vec3 portrait = camera->transform().position();
    engine::Input::SetScreenSize({1920, 1080});
    game.Step();
    const Vec3 landscape = camera->transform().position();
    EXPECT_GT(glm::length(landscape - portrait), 0.5f)
        << "the camera stayed where the portrait screen had it";
    // Framed again: the farthest column is still whole on the wide screen.
    const Vec3 farthest = game.scene().FindObject("Board")->transform().position() + Vec3(0, 0, 5);
    const Vec3 seen = camera->WorldToScreenPoint(farthest);
    EXPECT_GT(seen.x, 0.0f);
    EXPECT_LT(seen.x, 1920.0f);
}

// The menu of the next level, as soon as it is fully in: the camera is back from the winning
// ball, and the player's ball, waiting where the last level's hop left it, is whole on the screen
// whatever that level's board and wherever in its hop the win came.
TEST_F(FramingTest, AfterAWinTheNextLevelsMenuShowsThePlayersWholeBall) {
    for (const Vec2 size : {Vec2{1080, 2400}, Vec2{1080, 1920}, Vec2{720, 1600}}) {
        test_support::GameUnderTest run("framing");
        Game& game = Boot(run, "", static_cast<int>(size.x), static_cast<int>(size.y));
        engine::ScriptedInput taps;
        engine::Input::SetSource(&taps);
        auto tapAt = [&](Vec2 at) {
            taps.Tap(engine::Time::frameCount() + 1, at);
            for (int frame = 0; frame < 3; ++frame) game.Step();
        };
        engine::Transform& ui = game.scene().FindObject("UI")->transform();
        auto centreOf = [&](const char* path) {
            return ui.Find(path)->gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
        };
        const engine::Camera& camera = *engine::Camera::main();
        for (int level = 1; level <= 19; ++level) {
            SCOPED_TRACE("the menu of level " + std::to_string(level + 1) + " at " +
                         std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            game.Step();
            tapAt(centreOf("MainMenu/Contents/MainMenuTap"));
            ASSERT_EQ(GameStateManagerBase::Instance()->GameState(), GameState::Gameplay);
            // The win comes at another moment of the hop on every level.
            for (int frame = 0; frame < 7 * level % 50; ++frame) game.Step();
            // The board's last ball reaches the target, as in play: the camera turns to it.
            Spawner& board = *Spawner::Instance();
            ASSERT_FALSE(board.balls.empty());
            board.spawnInfo.target = board.balls.back()->index;
            ASSERT_TRUE(board.TargetReachedCheck());
            for (int frame = 0; frame < 100; ++frame) game.Step();
            tapAt(centreOf("LevelComplete/Contents/NextLevelButton"));
            ASSERT_EQ(GameStateManagerBase::Instance()->GameState(), GameState::MainMenu);
            ASSERT_EQ(engine::Prefs::GetInt("LevelIndex"), level);
            // Once the menu is fully in: the camera's ease back from the winning ball is over by then.
            const auto* menu = ui.Find("MainMenu")->gameObject().GetComponent<engine::CanvasGroup>();
            for (int frame = 0; frame < 120 && menu->alpha < 1; ++frame) game.Step();
            ASSERT_EQ(menu->alpha, 1.0f);
            const Ball* player = game.scene().FindObject("Player")->GetComponentInChildren<Ball>();
            ASSERT_NE(player, nullptr);
            Coverage coverage;
            std::vector<Vec2> points;
            AddBody(*player, camera, coverage, points);
            EXPECT_GE(coverage.lo.x, 0.0f) << "cut off on the left";
            EXPECT_GE(coverage.lo.y, 0.0f) << "cut off at the bottom";
            EXPECT_LE(coverage.hi.x, size.x) << "cut off on the right";
            EXPECT_LE(coverage.hi.y, size.y) << "cut off at the top";
        }
        engine::Input::SetSource(nullptr);
    }
}

}  // namespace
