// The game in a real window, read back from its screenshots: what the camera sees, where the
// engine says it is, and what changes when the player taps.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "autoplay/autoplay.h"
#include "board/ball.h"
#include "board/spawner.h"
#include "flow/level_manager_base.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/sdl/backdrop.h"
#include "platform/sdl/window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "screens/main_menu_ui.h"
#include "support/game_under_test.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

using engine::ColorRGBA;
using engine::Vec2;
using engine::Vec3;

struct Pixel {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

int Channel(float c) {
    return static_cast<int>(c * 255.0f + 0.5f);
}

// Within `tolerance` of the colour on every channel.
bool Near(const Pixel& p, const ColorRGBA& c, int tolerance = 3) {
    return std::abs(p.r - Channel(c.r)) <= tolerance && std::abs(p.g - Channel(c.g)) <= tolerance &&
           std::abs(p.b - Channel(c.b)) <= tolerance;
}

bool Near(const ColorRGBA& a, const ColorRGBA& b, int tolerance) {
    return Near(Pixel{Channel(a.r), Channel(a.g), Channel(a.b)}, b, tolerance);
}

// On the way from one colour to the other (a shaded surface between its shade and its base).
bool Between(const Pixel& p, const ColorRGBA& a, const ColorRGBA& b, int tolerance = 3) {
    auto within = [&](int v, float x, float y) {
        return v >= std::min(Channel(x), Channel(y)) - tolerance &&
               v <= std::max(Channel(x), Channel(y)) + tolerance;
    };
    return within(p.r, a.r, b.r) && within(p.g, a.g, b.g) && within(p.b, a.b, b.b);
}

ColorRGBA Mix(const ColorRGBA& a, const ColorRGBA& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A screenshot, addressed like the engine's screen: pixels, origin at the bottom-left.
struct Screenshot : test_support::Png {
    static Screenshot Load(const std::string& path) { return {test_support::Png::Load(path)}; }
    Pixel At(Vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = height - 1 - std::clamp(static_cast<int>(p.y), 0, height - 1);
        const unsigned char* at = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
        return {at[0], at[1], at[2]};
    }
    // How many pixels of the box around `centre` are near the colour.
    int Count(Vec2 centre, Vec2 halfSize, const ColorRGBA& color, int tolerance = 8) const {
        int count = 0;
        for (float y = centre.y - halfSize.y; y <= centre.y + halfSize.y; ++y)
            for (float x = centre.x - halfSize.x; x <= centre.x + halfSize.x; ++x)
                count += Near(At({x, y}), color, tolerance);
        return count;
    }
};

using RunResult = test_support::Run;

// The same game as the window runs, stepped in this process at 1/60 s so that the test can ask
// the engine where things are and what they look like.
class Probe {
public:
    explicit Probe(const AppOptions& options) { run_.Start(options); }

    // Steps on until `frame` frames have run in all.
    void RunTo(int frame) {
        for (; frames_ < frame; ++frames_) run_.game().Step();
    }

    const engine::Camera& camera() const { return *engine::Camera::main(); }
    Vec2 Project(const Vec3& world) const { return Vec2(camera().WorldToScreenPoint(world)); }
    Vec3 cameraUp() const { return camera().transform().up(); }

    // The balls of the board: every ball but the player's.
    std::vector<Ball*> BoardBalls() {
        std::vector<Ball*> balls;
        for (const auto& root : run_.game().scene().roots())
            if (root->name() != "Player") root->GetComponentsInChildren(balls);
        return balls;
    }
    Autoplay* bot() const { return run_.game().bot(); }
    Ball* PlayerBall() {
        FSM::PlayerController* player = Find<FSM::PlayerController>();
        return player ? player->ball() : nullptr;
    }
    int frames() const { return frames_; }
    template <class T>
    T* Find() {
        return run_.game().scene().FindFirst<T>();
    }

    // What the UI draws now, in drawing order.
    std::vector<engine::DrawItem> DrawList() {
        std::vector<engine::DrawItem> items;
        engine::EventSystem* events = run_.game().scene().FindService<engine::EventSystem>();
        if (!events) return items;
        std::vector<engine::Canvas*> canvases;
        events->CanvasesInDrawOrder(canvases);
        for (engine::Canvas* canvas : canvases) engine::BuildDrawList(*canvas, items);
        return items;
    }
    static float Alpha(const engine::DrawItem& item) { return item.graphic->color.a * item.group.alpha; }

    // What the renderer paints behind everything at a pixel: the camera's backdrop and the ground.
    ColorRGBA BackdropAt(Vec2 pixel) {
        const Vec2 size = engine::Input::screenSize();
        const engine::Mat4 viewProjection =
            camera().projectionMatrix(size.x / size.y) * camera().viewMatrix();
        engine::Ground ground;
        std::vector<engine::MeshRenderer*> renderers;
        for (const auto& root : run_.game().scene().roots()) root->GetComponentsInChildren(renderers);
        for (const engine::MeshRenderer* renderer : renderers)
            if (renderer->renderedMaterial() &&
                renderer->renderedMaterial()->shader == engine::Material::Shader::Floor) {
                ground = engine::Backdrop::GroundOf(renderer->transform().localToWorldMatrix(),
                                                    *renderer->renderedMaterial());
                break;
            }
        return engine::Backdrop::ColorAt(camera(), glm::inverse(viewProjection), ground, pixel / size);
    }

    // Whether the pixel may lie on a ball's contact shadow: inside the screen box of the square
    // the renderer shades on the ground under each ball (its fade with height left out, so a
    // faint shadow counts too). The probe's backdrop leaves these shadows out.
    bool MayBeShaded(Vec2 pixel) {
        std::vector<engine::MeshRenderer*> renderers;
        for (const auto& root : run_.game().scene().roots()) root->GetComponentsInChildren(renderers);
        std::optional<float> ground;
        for (const engine::MeshRenderer* renderer : renderers)
            if (renderer->renderedMaterial() &&
                renderer->renderedMaterial()->shader == engine::Material::Shader::Floor)
                ground = renderer->transform().localToWorldMatrix()[3].y;
        if (!ground) return false;
        // The renderer's own rule: every lit sphere stands on the ground.
        for (const engine::MeshRenderer* renderer : renderers) {
            if (renderer->mesh != engine::PrimitiveMesh::Sphere || !renderer->renderedMaterial() ||
                renderer->renderedMaterial()->shader == engine::Material::Shader::Unlit)
                continue;
            const engine::Mat4 model = renderer->transform().localToWorldMatrix();
            const Vec3 centre(model[3]);
            const float radius = 0.5f * glm::length(Vec3(model[0]));
            const float size = radius * (1.1f + 0.3f * std::max(centre.y - radius - *ground, 0.0f));
            Vec2 lo(1e9f), hi(-1e9f);
            for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                const Vec2 at = Project({centre.x + corner.x * size, *ground, centre.z + corner.y * size});
                lo = glm::min(lo, at);
                hi = glm::max(hi, at);
            }
            if (pixel.x >= lo.x && pixel.x <= hi.x && pixel.y >= lo.y && pixel.y <= hi.y) return true;
        }
        return false;
    }

    // Whether the point is inside the image's rounded rectangle, not in a cut-off corner.
    static bool InsideRoundedCorners(const engine::Image& image, const engine::Rect& rect, Vec2 point) {
        const float scale = engine::RectTransform::PlacementOf(image.gameObject()).scale.y;
        const float radius = std::min(image.cornerRadius * scale, std::min(rect.size.x, rect.size.y) * 0.5f);
        const Vec2 half = rect.size * 0.5f;
        const Vec2 d = glm::abs(point - rect.center()) - half + radius;
        return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - radius <= 0;
    }

    // Whether any visible UI element covers the screen point.
    bool UiCovers(Vec2 point) {
        for (const engine::DrawItem& item : DrawList())
            if (Alpha(item) > 0.01f && item.screenRect.Contains(point)) return true;
        return false;
    }
    // Whether a visible UI element outside `screen` covers the screen point.
    bool OtherUiCovers(Vec2 point, const engine::Transform& screen) {
        for (const engine::DrawItem& item : DrawList())
            if (Alpha(item) > 0.01f && item.screenRect.Contains(point) &&
                !item.graphic->transform().IsChildOf(screen))
                return true;
        return false;
    }
    // Whether a player sees the screen point: on the screen and under no UI. After a won level
    // the camera eases back from the winning ball, and for a moment the next level's player is
    // beside the screen, where no UI covers it either.
    bool InView(Vec2 point) {
        const Vec2 size = engine::Input::screenSize();
        return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y && !UiCovers(point);
    }
    // The colour the UI's plain images make at the point over `below`; nothing when a text or a
    // filled image is there, whose pixels this test does not work out.
    std::optional<ColorRGBA> UiOver(Vec2 point, ColorRGBA below) {
        for (const engine::DrawItem& item : DrawList()) {
            if (Alpha(item) <= 0.01f || !item.screenRect.Contains(point)) continue;
            const auto* image = dynamic_cast<const engine::Image*>(item.graphic);
            if (!image || image->type != engine::Image::Type::Simple || !image->sprite.empty())
                return std::nullopt;
            if (!InsideRoundedCorners(*image, item.screenRect, point)) continue;
            below = Mix(below, image->color, Alpha(item));
        }
        return below;
    }

private:
    test_support::GameUnderTest run_{"window-probe"};
    int frames_ = 0;
};

// The two materials of a ball: its body (first renderer) and its label (second).
struct BallLook {
    std::shared_ptr<engine::Material> body, label;
};

BallLook LookOf(const Ball& ball) {
    std::vector<engine::MeshRenderer*> renderers;
    ball.gameObject().GetComponentsInChildren(renderers);
    return {renderers.at(0)->renderedMaterial(), renderers.at(1)->renderedMaterial()};
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    }

    // Runs mergeshot in a window on a fresh data folder.
    RunResult Play(const std::string& arguments, const std::string& window = "540x960") {
        const std::filesystem::path data = dir_ / ("data" + std::to_string(runs_++));
        return test_support::RunMergeshot("--window " + window + " --data-dir " + data.string() + " " +
                                          arguments);
    }

    // Options for a probe of the run that made `shot`, on a screen of the screenshot's size.
    AppOptions ProbeOptions(const Screenshot& shot) {
        AppOptions options;
        options.headless = true;
        options.dataDir = (dir_ / "probe").string();
        options.screenWidth = shot.width;
        options.screenHeight = shot.height;
        options.seed = 1;
        return options;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return Path(name);
    }

    test_support::TempDir dir_{"window"};
    int runs_ = 0;
};

TEST_F(WindowTest, TheMenuShowsTheFirstLevelsBallWhereTheCameraSeesIt) {
    RunResult run = Play("--frames 40 --seed 1 --screenshot 30:" + Path("menu.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screenshot shot = Screenshot::Load(Path("menu.png"));
    ASSERT_EQ(shot.width, 540);
    ASSERT_GT(shot.height, 0);

    Probe probe(ProbeOptions(shot));
    probe.RunTo(30);
    // The backdrop is a gradient with a vignette and the ground in front: what the renderer works
    // out for the corner pixels, blended across a grid (hence the tolerance).
    for (const Vec2 corner : {Vec2(1, 1), Vec2(1, shot.size().y - 2), shot.size() - 2.0f}) {
        ASSERT_FALSE(probe.UiCovers(corner)) << "the corner this test reads is under the UI now";
        EXPECT_TRUE(Near(shot.At(corner), probe.BackdropAt(corner), 6))
            << shot.At(corner) << " at " << corner.x << ", " << corner.y;
    }

    const std::vector<Ball*> balls = probe.BoardBalls();
    ASSERT_EQ(balls.size(), 1u) << "the first level has one ball on its board";
    const BallLook look = LookOf(*balls[0]);
    const Vec3 centre = balls[0]->transform().position();
    // Above the number, still on the ball: the body's own shading.
    const Vec2 body = probe.Project(centre + probe.cameraUp() * 0.3f);
    ASSERT_FALSE(probe.UiCovers(body));
    EXPECT_TRUE(Between(shot.At(body), look.body->GetColor("_SColor"), look.body->GetColor("_BaseColor")))
        << "body pixel " << shot.At(body) << " at " << body.x << ", " << body.y;
    EXPECT_FALSE(Near(shot.At(body), probe.BackdropAt(body), 12));

    // The number sits on the ball, in the label's colour, and leaves the body around it.
    const Vec2 middle = probe.Project(centre);
    const float radius = glm::length(probe.Project(centre + probe.cameraUp() * 0.48f) - middle);
    const Vec2 box(radius * 0.3f, radius * 0.3f);
    const int area = static_cast<int>((2 * box.x + 1) * (2 * box.y + 1));
    const int ink = shot.Count(middle, box, look.label->GetColor("_BaseColor"), 24);
    EXPECT_GT(ink, area / 20) << "label ink pixels around " << middle.x << ", " << middle.y;
    EXPECT_LT(ink, area / 2);
}

TEST_F(WindowTest, ATapTakesTheMenuAwayAndTheShotMergesIntoTheBoardOnScreen) {
    // One tap leaves the menu; the next, below the board, shoots the player's 2 into the board's 2.
    const std::string input = Write("taps.json", R"([
        {"frame": 25, "type": "down"}, {"frame": 26, "type": "up"},
        {"frame": 60, "type": "down", "x": 270, "y": 150}, {"frame": 61, "type": "up"}])");
    RunResult run = Play("--frames 75 --seed 1 --input " + input + " --screenshot 20:" + Path("menu.png") +
                         " --screenshot 55:" + Path("play.png") + " --screenshot 75:" + Path("merged.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screenshot menu = Screenshot::Load(Path("menu.png")), play = Screenshot::Load(Path("play.png")),
                     merged = Screenshot::Load(Path("merged.png"));
    ASSERT_EQ(menu.width, 540);

    AppOptions options = ProbeOptions(menu);
    options.inputFile = input;
    Probe probe(options);
    probe.RunTo(20);

    // The menu's panels, each seen at a spot where no text lies: there before the tap, and after
    // it whatever the UI has left at that spot. (A spot where the game's own UI then shows the
    // same, such as the level pill and the coin counter the menu shares with the game, cannot
    // tell whether the menu went and is skipped.)
    const MainMenuUI* mainMenu = probe.Find<MainMenuUI>();
    ASSERT_NE(mainMenu, nullptr);
    struct Spot {
        Vec2 at;
        ColorRGBA background, panel;
    };
    std::vector<Spot> spots;
    for (const engine::DrawItem& item : probe.DrawList()) {
        if (Probe::Alpha(item) < 0.5f || !dynamic_cast<const engine::Image*>(item.graphic) ||
            !item.graphic->transform().IsChildOf(mainMenu->transform()))
            continue;
        // Just inside the left edge, half-way up: inside the panel however round its corners.
        const Vec2 at = item.screenRect.min + Vec2(3, item.screenRect.size.y * 0.5f);
        const ColorRGBA background = probe.BackdropAt(at);
        if (const std::optional<ColorRGBA> panel = probe.UiOver(at, background))
            spots.push_back({at, background, *panel});
    }
    ASSERT_FALSE(spots.empty()) << "the menu shows no panel to look for";
    for (const Spot& spot : spots)
        EXPECT_TRUE(Near(menu.At(spot.at), spot.panel, 6)) << "menu: " << menu.At(spot.at);

    std::vector<Ball*> balls = probe.BoardBalls();
    ASSERT_EQ(balls.size(), 1u);
    const int valueBefore = balls[0]->index;
    auto expectBallShows = [&](const Screenshot& shot, Ball& ball) {
        const BallLook look = LookOf(ball);
        // Clear of the number, and inside the ball even while it squashes.
        const Vec2 body = probe.Project(ball.transform().position() + probe.cameraUp() * 0.3f);
        ASSERT_FALSE(probe.UiCovers(body));
        EXPECT_TRUE(Between(shot.At(body), look.body->GetColor("_SColor"), look.body->GetColor("_BaseColor")))
            << "ball of index " << ball.index << ": " << shot.At(body);
    };
    expectBallShows(menu, *balls[0]);

    probe.RunTo(55);
    int checked = 0;
    for (const Spot& spot : spots) {
        if (probe.OtherUiCovers(spot.at, mainMenu->transform()) || probe.MayBeShaded(spot.at)) continue;
        const std::optional<ColorRGBA> gone = probe.UiOver(spot.at, spot.background);
        if (!gone) continue;
        ++checked;
        ASSERT_FALSE(Near(*gone, spot.panel, 10)) << "the probe's menu did not go away";
        EXPECT_TRUE(Near(play.At(spot.at), *gone, 6)) << "after the tap: " << play.At(spot.at);
    }
    EXPECT_GT(checked, 0) << "no panel of the menu left a spot to look at";

    probe.RunTo(75);
    balls = probe.BoardBalls();
    ASSERT_EQ(balls.size(), 1u);
    ASSERT_EQ(balls[0]->index, valueBefore + 1) << "the shot did not merge in the probe either";
    expectBallShows(merged, *balls[0]);
}

// A 20:9 phone (at a size that fits the test display): the player's ball, hopping in play, is
// whole on the screen, its far left edge included, where the side camera used to cut it off.
TEST_F(WindowTest, OnATallPhoneThePlayersBallIsWholeOnScreen) {
    const std::string input =
        Write("tap.json", R"([{"frame": 10, "type": "down"}, {"frame": 11, "type": "up"}])");
    RunResult run =
        Play("--frames 50 --seed 1 --input " + input + " --screenshot 50:" + Path("tall.png"), "360x800");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screenshot shot = Screenshot::Load(Path("tall.png"));
    ASSERT_EQ(shot.width, 360);
    AppOptions options = ProbeOptions(shot);
    options.inputFile = input;
    Probe probe(options);
    probe.RunTo(50);

    Ball* player = probe.Find<Ball>();
    for (Ball* ball : probe.BoardBalls())
        if (ball == player) player = nullptr;
    ASSERT_NE(player, nullptr) << "the first Ball of the scene is the player's";
    const BallLook look = LookOf(*player);
    const Vec3 centre = player->transform().position();
    const Vec3 right = probe.camera().transform().right();
    const Vec2 middle = probe.Project(centre);
    // The ball's leftmost and rightmost edges, just inside the silhouette.
    for (const float side : {-0.4f, 0.4f}) {
        const Vec2 edge = probe.Project(centre + right * side);
        ASSERT_FALSE(probe.UiCovers(edge));
        EXPECT_GE(edge.x, 0.0f);
        EXPECT_LT(edge.x, static_cast<float>(shot.width));
        EXPECT_FALSE(Near(shot.At(edge), probe.BackdropAt(edge), 12))
            << "no ball at " << edge.x << ", " << edge.y << " (centre " << middle.x << ", " << middle.y
            << ")";
        EXPECT_TRUE(
            Between(shot.At(edge), look.body->GetColor("_SColor"), look.body->GetColor("_BaseColor"), 40))
            << "edge pixel " << shot.At(edge);
    }
}

// The bot's pointer, written down as a script that replays the same game in the window (a window
// run by the bot itself goes at the machine's pace, not at 1/60 s a frame).
class RecordedBot final : public engine::InputSource {
public:
    explicit RecordedBot(engine::InputSource& bot) : bot_(bot) { engine::Input::SetSource(this); }
    ~RecordedBot() override { engine::Input::SetSource(&bot_); }
    void Poll(std::uint64_t frame, engine::PointerState& state) override {
        bot_.Poll(frame, state);
        if (state.down) Add(frame, "down", state.position);
        if (state.up) Add(frame, "up", state.position);
    }
    std::string script() const { return events_.dump(); }

private:
    void Add(std::uint64_t frame, const char* type, Vec2 at) {
        events_.push_back({{"frame", frame}, {"type", type}, {"x", at.x}, {"y", at.y}});
    }
    engine::InputSource& bot_;
    nlohmann::json events_ = nlohmann::json::array();
};

// After a won level the player is hidden when the next one loads, and its first ball takes its
// value then: on screen it must be that value's ball, not the winning ball of the level before.
TEST_F(WindowTest, TheFirstBallOfTheNextLevelShowsItsOwnValue) {
    AppOptions options;
    options.headless = true;
    options.dataDir = (dir_ / "probe").string();
    options.screenWidth = 540;
    options.screenHeight = 960;
    options.seed = 1;
    options.autoplay = true;
    Probe probe(options);
    RecordedBot recorded(*probe.bot());
    // The first load after a won level whose first ball differs from the winning one.
    int loads = 0;
    bool changed = false;
    engine::Connection loaded = LevelManagerBase::LevelLoadedEvent.Connect([&](Level*) { ++loads; });
    int lastValue = -1;
    while (!changed && probe.frames() < 60 * 60 * 10) {
        const int before = loads;
        lastValue = probe.PlayerBall()->index;
        probe.RunTo(probe.frames() + 1);
        changed = before > 0 && loads > before && probe.PlayerBall()->index != lastValue;
    }
    ASSERT_TRUE(changed) << "the bot never reached a level whose first ball differs from the last";
    // Once the camera has it in view and the screens of the level change have faded off it, before
    // the ball is shot.
    int shots = 0;
    engine::Connection shot = FSM::PlayerController::PlayerShotEvent.Connect([&] { ++shots; });
    const Ball& ball = *probe.PlayerBall();
    const int firstValue = ball.index;
    auto ballAt = [&] { return probe.Project(ball.transform().position() + probe.cameraUp() * 0.3f); };
    for (int wait = 0; wait < 120 && !probe.InView(ballAt()); ++wait) probe.RunTo(probe.frames() + 1);
    ASSERT_EQ(shots, 0) << "the ball was shot before the screens cleared it";
    ASSERT_EQ(ball.index, firstValue);
    const int frame = probe.frames();

    const std::string input = Write("bot.json", recorded.script());
    RunResult run = Play("--seed 1 --input " + input + " --frames " + std::to_string(frame) +
                         " --screenshot " + std::to_string(frame) + ":" + Path("next.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screenshot next = Screenshot::Load(Path("next.png"));
    ASSERT_EQ(next.width, 540);
    const std::shared_ptr<engine::Material>& body =
        Spawner::Instance()->parameters->ballMaterials.at(static_cast<std::size_t>(ball.index));
    const Vec2 at = ballAt();
    ASSERT_TRUE(probe.InView(at)) << "the player's ball is under the UI or off the screen at frame " << frame;
    // The lit ball's highlight may lift the body a little above its base colour.
    EXPECT_TRUE(Between(next.At(at), body->GetColor("_SColor"), body->GetColor("_BaseColor"), 16))
        << "the player's ball of index " << ball.index << " shows " << next.At(at) << " at frame " << frame;
    const std::shared_ptr<engine::Material>& previous =
        Spawner::Instance()->parameters->ballMaterials.at(static_cast<std::size_t>(lastValue));
    EXPECT_FALSE(Between(next.At(at), previous->GetColor("_SColor"), previous->GetColor("_BaseColor"), 16))
        << "the player's ball still wears the colour of index " << lastValue;
}

TEST_F(WindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    const std::string path = Path("no-such-folder/shot.png");
    RunResult run = Play("--frames 2 --screenshot 1:" + path);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("cannot write the screenshot " + path), std::string::npos) << run.output;
}

// A scene of its own puts every kind of drawing at a known place: an opaque cube, a half
// transparent quad over it, and UI images (plain, filled, faded by a group) and rich text.
TEST_F(WindowTest, TransparencyFillsGroupsAndRichTextLandWhereTheLayoutSays) {
    const std::filesystem::path assets = dir_ / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "resources");
    std::ofstream(assets / "red.json")
        << R"({"type": "Material", "shader": "Unlit", "colors": {"_BaseColor": "#ff0000"}})";
    std::ofstream(assets / "glass.json")
        << R"({"type": "Material", "shader": "Unlit", "colors": {"_BaseColor": "#ffffff80"}})";
    auto element = [](const std::string& name, const std::string& rect, const std::string& more) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + rect + "}, " +
               more + "]}";
    };
    std::ofstream(assets / "scenes" / "main.json")
        << R"({"objects": [
        {"name": "Camera", "position": [0, 0, -5],
         "components": [{"type": "Camera", "isMain": true, "backgroundColor": "#102030"}]},
        {"name": "Cube", "scale": [2, 2, 2],
         "components": [{"type": "MeshRenderer", "mesh": "Cube", "sharedMaterial": "red.json"}]},
        {"name": "Glass", "position": [0.6, 0, -2], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "Quad", "sharedMaterial": "glass.json"}]},
        {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [)" +
               element(
                   "Bar", R"("anchorMin": [0, 0.9], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                   R"({"type": "Image", "color": "#00ff00", "imageType": "Filled", "fillAmount": 0.25})") +
               "," +
               element(
                   "Dial", R"("anchorMin": [0.5, 0.15], "anchorMax": [0.5, 0.15], "sizeDelta": [400, 400])",
                   R"({"type": "Image", "color": "#0000ff", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25})") +
               "," +
               element("Faded", R"("anchorMin": [0, 0.4], "anchorMax": [0.15, 0.6], "sizeDelta": [0, 0])",
                       R"({"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#ffffff"})") +
               "," +
               element("Label",
                       R"("anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 300])",
                       R"({"type": "Text", "text": "<color=#ffff00><b>88</b></color>", "fontSize": 200})") +
               "]}]}";

    RunResult run = Play("--frames 3 --assets " + assets.string() + " --screenshot 2:" + Path("ui.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screenshot shot = Screenshot::Load(Path("ui.png"));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960) << "the layout below is worked out for a 540x960 window";
    AppOptions options = ProbeOptions(shot);
    options.assetsDir = assets.string();
    Probe probe(options);
    probe.RunTo(2);

    const ColorRGBA background{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1};
    const ColorRGBA red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1},
        yellow{1, 1, 0, 1};
    struct Case {
        const char* what;
        Vec2 at;
        ColorRGBA expected;
    };
    const Case cases[] = {
        {"glass blended over the cube", probe.Project({0.6f, 0, -2}), Mix(red, white, 128 / 255.0f)},
        {"the cube beside the glass", probe.Project({-0.6f, 0.6f, -1}), red},
        {"the filled quarter of the bar", {60, 912}, green},
        {"the bar beyond its fill", {400, 912}, background},
        {"the dial's swept quarter (twelve to three)", {320, 194}, blue},
        {"the dial before twelve", {220, 194}, background},
        {"the dial past three", {320, 94}, background},
        {"a white image at half the group's alpha", {40, 480}, Mix(background, white, 0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(shot.At(c.at), c.expected))
            << c.what << ": " << shot.At(c.at) << " at " << c.at.x << ", " << c.at.y;

    // The text: yellow strokes over the red cube, not a yellow block.
    const int yellowInk = shot.Count({270, 480}, {100, 75}, yellow);
    EXPECT_GT(yellowInk, 1000);
    EXPECT_GT(shot.Count({270, 480}, {100, 75}, red), 1000);
    EXPECT_EQ(shot.Count({270, 700}, {100, 60}, yellow), 0) << "text outside its rectangle";
}

// An outlined text: a rim of the outline's colour around the glyphs, and under a half-faded group
// a rim no stronger than the group lets through (its passes add up to the text's alpha).
TEST_F(WindowTest, AnOutlinedTextHasARimThatFadesWithIt) {
    const std::filesystem::path assets = dir_ / "assets";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "resources");
    auto label = [](const std::string& name, float x, const std::string& group) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchorMin": [)" +
               std::to_string(x) + R"(, 0.5], "anchorMax": [)" + std::to_string(x) +
               R"(, 0.5], "sizeDelta": [440, 300]}, )" + group +
               R"({"type": "Text", "text": "88", "fontSize": 200, "color": "#ffff00",
                   "outlineColor": "#0000ff", "outlineWidth": 14}]})";
    };
    std::ofstream(assets / "scenes" / "main.json")
        << R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "isMain": true, "backgroundColor": "#102030"}]},
        {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [)" +
               label("Solid", 0.25f, "") + "," +
               label("Faded", 0.75f, R"({"type": "CanvasGroup", "alpha": 0.5}, )") + "]}]}";
    RunResult run = Play("--frames 3 --assets " + assets.string() + " --screenshot 2:" + Path("outline.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Screenshot shot = Screenshot::Load(Path("outline.png"));
    ASSERT_EQ(shot.width, 540);
    // The strongest blue in each label's box (the background is 0x30 blue, the glyphs none).
    auto bluest = [&](float centreX) {
        int most = 0;
        for (float y = 480 - 75; y <= 480 + 75; ++y)
            for (float x = centreX - 110; x <= centreX + 110; ++x) most = std::max(most, shot.At({x, y}).b);
        return most;
    };
    const ColorRGBA yellow{1, 1, 0, 1};
    EXPECT_GT(shot.Count({135, 480}, {110, 75}, yellow), 500) << "no yellow strokes";
    EXPECT_GE(bluest(135), 235) << "no rim around the solid text";
    // Half of the way from the background's blue to full blue, and a little for rounding.
    const int half = (0x30 + 255) / 2;
    EXPECT_GT(bluest(405), 0x30 + 30) << "no rim around the faded text";
    EXPECT_LE(bluest(405), half + 6) << "the faded text's rim is stronger than the text";
}

}  // namespace
