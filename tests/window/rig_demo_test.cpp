// The rig demo in a real window: a tap on the dummy knocks it over, and it comes to rest lying on
// the floor, as the screenshots show and as the engine, stepped alongside, says; another stands it
// up again, rising over a second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/scene.h"
#include "platform/sdl/window.h"
#include "platform/time.h"
#include "rig/ragdoll_manager.h"
#include "support/game_under_test.h"
#include "support/ragdoll_checks.h"
#include "support/temp_dir.h"
#include "support/window_files.h"

namespace {

using engine::ColorRGBA;
using engine::Vec2;
using engine::Vec3;

constexpr int kTapFrame = 60;
constexpr int kBeforeFrame = 55;
constexpr int kAfterFrame = 480;  // seven seconds after the tap: the arms have stopped swinging
constexpr float kFloorTop = 0;    // the floor box stands 1 deep with its top at 0
constexpr float kHipsRadius = 0.11f;

int Channel(float c) {
    return static_cast<int>(c * 255.0f + 0.5f);
}

// The pixels the dummy's body material paints, from its shade to its lit colour: where on the
// screen the dummy is.
struct Silhouette {
    int count = 0;
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    Vec2 sum{0, 0};
    Vec2 centre() const { return count ? sum / static_cast<float>(count) : Vec2(0); }
    Vec2 size() const { return max - min; }
};

struct Screenshot : test_support::Png {
    static Screenshot Load(const std::string& path) { return {test_support::Png::Load(path)}; }
    bool Between(int x, int y, const ColorRGBA& a, const ColorRGBA& b, int tolerance = 4) const {
        const unsigned char* p = At(x, y);
        const float from[3] = {a.r, a.g, a.b}, to[3] = {b.r, b.g, b.b};
        for (int i = 0; i < 3; ++i)
            if (p[i] < std::min(Channel(from[i]), Channel(to[i])) - tolerance ||
                p[i] > std::max(Channel(from[i]), Channel(to[i])) + tolerance)
                return false;
        return true;
    }
    Silhouette Find(const ColorRGBA& shade, const ColorRGBA& lit) const {
        Silhouette s;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Between(x, y, shade, lit)) {
                    const Vec2 p(static_cast<float>(x), static_cast<float>(y));
                    ++s.count;
                    s.sum += p;
                    s.min = glm::min(s.min, p);
                    s.max = glm::max(s.max, p);
                }
        return s;
    }
    // Whether the body's colour is anywhere within `radius` pixels of the point.
    bool NearBody(Vec2 at, int radius, const ColorRGBA& shade, const ColorRGBA& lit) const {
        for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
            for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && Between(x, y, shade, lit)) return true;
        return false;
    }
};

class RigDemoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the demo in a 540x960 window; the exit code, with the output after it on failure.
    int Play(const std::string& arguments, std::string& output) {
        test_support::Run run = test_support::RunMergeshot(
            "--scene scenes/rig.json --window 540x960 --data-dir " + Path("data") + " " + arguments);
        output += run.output;
        return run.exitCode;
    }

    test_support::TempDir dir_{"rig-window"};
};

// The demo stepped in-process at 1/60 s, like the scripted window, with the same taps.
struct Probe {
    // The demo on a 540x960 screen, the pointer this probe's from the first frame.
    static Game& Started(test_support::GameUnderTest& run) {
        AppOptions options = run.Options();
        options.scenePath = "scenes/rig.json";
        options.screenWidth = 540;
        options.screenHeight = 960;
        run.Start(options);
        return run.game();
    }
    void RunTo(int last) {
        for (; frame < last; ++frame) game.Step();
    }
    // The clock counts frames for the whole process; the scripted window's count starts at 0.
    void Tap(int atFrame, Vec2 at) { script.Tap(static_cast<int>(start) + atFrame, at); }
    test_support::GameUnderTest run{"rig-probe"};
    Game& game = Started(run);
    engine::ScriptedInput& script = run.taps();
    std::uint64_t start = engine::Time::frameCount();
    int frame = 0;
};

TEST_F(RigDemoWindow, ATapOnTheDummyLaysItOnTheFloorWhereTheScreenShowsIt) {
    // The same demo, stepped here at 1/60 s like the scripted window, to aim the tap and to ask
    // where the bodies end up.
    test_support::GameUnderTest run("rig-probe");
    Game& game = Probe::Started(run);
    engine::ScriptedInput& script = run.taps();
    int frame = 0;
    auto runTo = [&](int last) {
        for (; frame < last; ++frame) game.Step();
    };
    runTo(kTapFrame - 1);
    engine::SceneObject* dummy = game.scene().FindObject("Dummy");
    ASSERT_NE(dummy, nullptr);
    engine::Transform* hips = dummy->transform().Find("Hips");
    engine::Transform* chest = dummy->transform().Find("Hips/Spine/Chest");
    ASSERT_TRUE(hips && chest);
    const engine::Camera& camera = *engine::Camera::main();
    const Vec3 aim = camera.WorldToScreenPoint(chest->position() + Vec3(0, 0.1f, 0));
    const Vec2 tap(std::round(aim.x), std::round(aim.y));
    script.Tap(kTapFrame, tap);

    const std::string input = Path("tap.json");
    std::ofstream(input) << "[{\"frame\": " << kTapFrame << ", \"type\": \"down\", \"x\": " << tap.x
                         << ", \"y\": " << tap.y << "}, {\"frame\": " << kTapFrame + 1
                         << ", \"type\": \"up\"}]";
    std::string output;
    ASSERT_EQ(Play("--frames " + std::to_string(kAfterFrame + 5) + " --input " + input + " --screenshot " +
                       std::to_string(kBeforeFrame) + ":" + Path("before.png") + " --screenshot " +
                       std::to_string(kAfterFrame) + ":" + Path("after.png"),
                   output),
              0)
        << output;

    runTo(kAfterFrame - 30);
    auto* ragdoll = dummy->GetComponent<RagdollManager>();
    ASSERT_TRUE(ragdoll->ragdollEnabled()) << "the tap at " << tap.x << ", " << tap.y << " missed the dummy";
    std::vector<Vec3> earlier;
    for (const auto& body : ragdoll->ragdollRigidbodies) earlier.push_back(body->transform().position());
    runTo(kAfterFrame);

    // At rest, lying: the hips a limb's thickness above the floor, no body below its top.
    EXPECT_NEAR(hips->position().y, kFloorTop + kHipsRadius, 0.03f);
    for (std::size_t i = 0; i < ragdoll->ragdollRigidbodies.size(); ++i) {
        const engine::Transform& bone = ragdoll->ragdollRigidbodies[i]->transform();
        EXPECT_GT(bone.position().y, kFloorTop + 0.03f) << bone.gameObject().name() << " sank into the floor";
        EXPECT_LT(glm::distance(bone.position(), earlier[i]), 0.005f)
            << bone.gameObject().name() << " still moves half a second later";
    }

    const auto body = engine::Assets::Load<engine::Material>("rig/dummy_body.json");
    const ColorRGBA shade = body->GetColor("_SColor"), lit = body->GetColor("_BaseColor");
    const Screenshot before = Screenshot::Load(Path("before.png"));
    const Screenshot after = Screenshot::Load(Path("after.png"));
    ASSERT_EQ(before.width, 540);
    ASSERT_EQ(after.width, 540);
    const Silhouette standing = before.Find(shade, lit);
    const Silhouette lying = after.Find(shade, lit);
    ASSERT_GT(standing.count, 500) << "the standing dummy is on the screen";
    EXPECT_GT(standing.size().y, standing.size().x) << "standing: taller than wide";
    EXPECT_TRUE(standing.min.x <= tap.x && tap.x <= standing.max.x && standing.min.y <= tap.y &&
                tap.y <= standing.max.y)
        << "the tap lands on the dummy as drawn";
    // Still all there (not sunk through the floor), lower down the screen and lying across it.
    EXPECT_GT(lying.count, standing.count / 5);  // seen end-on, a lying body shows less
    EXPECT_LT(lying.centre().y, standing.centre().y - 40);
    EXPECT_GT(lying.size().x, lying.size().y * 0.8f);
    EXPECT_LT(lying.max.y, standing.max.y - 100) << "the head came down";
    // The picture agrees with the engine: the body's colour is drawn where the hips are now.
    const Vec3 hipsOnScreen = camera.WorldToScreenPoint(hips->position());
    EXPECT_TRUE(after.NearBody({hipsOnScreen.x, hipsOnScreen.y}, 6, shade, lit))
        << "no dummy at the hips' place " << hipsOnScreen.x << ", " << hipsOnScreen.y;
}

// Wherever and whenever the dummy is tapped, the fall stays within what a body can do, nothing
// sinks into the floor, everything is asleep three seconds after the tap, and the tap that stands
// it up starts a rise the screenshots catch half-way.
TEST_F(RigDemoWindow, TappedAnywhereAtAnyMomentTheDummyFallsLikeABodyAndRisesInABlend) {
    struct Case {
        const char* part;
        int knock;
    };
    const Case cases[] = {{"Hips/Spine/Chest/Neck/Head", 100},
                          {"Hips/LeftUpperLeg/LeftLowerLeg", 150},
                          {"Hips/Spine/Chest", 60},
                          {"Hips/Spine/Chest/LeftUpperArm/LeftLowerArm", 40},
                          {"Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", 120}};
    constexpr int kLying = 200;  // frames from the knock to the tap that stands it up
    constexpr int kHalfUp = 30, kUp = 75;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tap on ") + c.part + " at frame " + std::to_string(c.knock));
        Probe probe;
        const auto body = engine::Assets::Load<engine::Material>("rig/dummy_body.json");
        const ColorRGBA shade = body->GetColor("_SColor"), lit = body->GetColor("_BaseColor");
        probe.RunTo(c.knock - 1);
        engine::SceneObject* dummy = probe.game.scene().FindObject("Dummy");
        ASSERT_NE(dummy, nullptr);
        auto* ragdoll = dummy->GetComponent<RagdollManager>();
        const engine::Camera& camera = *engine::Camera::main();
        const Vec3 aim = camera.WorldToScreenPoint(dummy->transform().Find(c.part)->position());
        const Vec2 tap(std::round(aim.x), std::round(aim.y)), stand(270, 100);
        const int up = c.knock + kLying;
        probe.Tap(c.knock, tap);
        probe.Tap(up, stand);

        const std::string input = Path("taps.json");
        std::ofstream(input) << "[{\"frame\": " << c.knock << ", \"type\": \"down\", \"x\": " << tap.x
                             << ", \"y\": " << tap.y << "}, {\"frame\": " << c.knock + 1
                             << ", \"type\": \"up\"}, {\"frame\": " << up
                             << ", \"type\": \"down\", \"x\": " << stand.x << ", \"y\": " << stand.y
                             << "}, {\"frame\": " << up + 1 << ", \"type\": \"up\"}]";
        auto shot = [&](int frame, const char* name) {
            return " --screenshot " + std::to_string(frame) + ":" + Path(name);
        };
        std::string output;
        ASSERT_EQ(Play("--frames " + std::to_string(up + kUp + 5) + " --input " + input +
                           shot(c.knock - 5, "standing.png") + shot(up - 5, "lying.png") +
                           shot(up + kHalfUp, "rising.png") + shot(up + kUp, "up.png"),
                       output),
                  0)
            << output;

        probe.RunTo(c.knock + 1);
        ASSERT_TRUE(ragdoll->ragdollEnabled()) << "the tap at " << tap.x << ", " << tap.y << " missed";
        std::vector<engine::Joint*> joints;
        dummy->GetComponentsInChildren(joints);
        std::vector<engine::CapsuleCollider*> capsules;
        dummy->GetComponentsInChildren(capsules);
        std::pair<float, std::string> beyond{0, ""};
        float deepest = 0;
        bool asleep = false;
        for (; probe.frame < up - 1; ++probe.frame) {
            probe.game.Step();
            for (const engine::Joint* joint : joints)
                beyond = std::max(beyond, test_support::BeyondRange(*joint));
            for (const engine::CapsuleCollider* capsule : capsules)
                deepest = std::min(deepest, test_support::Bottom(*capsule));
            if (probe.frame == c.knock + 180)
                asleep = std::all_of(ragdoll->ragdollRigidbodies.begin(), ragdoll->ragdollRigidbodies.end(),
                                     [](const auto& b) { return b->IsSleeping(); });
        }
        EXPECT_LE(beyond.first, 0) << beyond.second;
        EXPECT_GT(deepest, -0.01f) << "a part sank into the floor";
        EXPECT_TRUE(asleep) << "still moving three seconds after the tap";
        engine::Transform& hips = *dummy->transform().Find("Hips");
        const float lyingHips = hips.position().y;
        probe.RunTo(up + kHalfUp + 1);
        EXPECT_FALSE(ragdoll->ragdollEnabled());
        EXPECT_GT(hips.position().y, lyingHips + 0.15f);
        EXPECT_LT(hips.position().y, 0.9f) << "half-way up";
        probe.RunTo(up + kUp + 1);
        EXPECT_NEAR(hips.position().y, 1, 1e-3f);

        // On the screen: lying low, half-way up, then standing as tall as before the tap.
        const Silhouette standing = Screenshot::Load(Path("standing.png")).Find(shade, lit);
        const Silhouette lying = Screenshot::Load(Path("lying.png")).Find(shade, lit);
        const Silhouette rising = Screenshot::Load(Path("rising.png")).Find(shade, lit);
        const Silhouette again = Screenshot::Load(Path("up.png")).Find(shade, lit);
        ASSERT_GT(standing.count, 500);
        ASSERT_GT(lying.count, 0);
        ASSERT_GT(rising.count, 0);
        EXPECT_LT(lying.max.y, standing.max.y - 100) << "the head came down";
        EXPECT_GT(rising.max.y, lying.max.y + 20) << "half-way up, higher than lying";
        EXPECT_LT(rising.max.y, standing.max.y - 20) << "half-way up, not yet standing";
        EXPECT_NEAR(again.max.y, standing.max.y, 12) << "standing again";
    }
}

}  // namespace
