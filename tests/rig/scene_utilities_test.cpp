/*
 * Exercises small scene helpers one by one: fitting a box around child meshes or colliders,
 * scaling mouse drags, activating objects on awake, following a target and counting frames. Most
 * tests build their own scene, step it frame by frame and read the component's public state. Input
 * source and time scale are global, so the tests that change them put them back before they end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/shared_variables.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "rig/auto_activate_in_awake.h"
#include "rig/box_collider_extensions.h"
#include "rig/follow.h"
#include "rig/fps_counter.h"
#include "rig/screen_space_mouse_move.h"
#include "support/vec_near.h"

using namespace engine;

namespace {

using test_support::ExpectWithin;

constexpr float kFrame = 1.0f / 60;

// Members are initialised in the order declared, so the scene must come before the root and the
// root before its box.
class FitTest : public ::testing::Test {
protected:
    // Places the cube in world space, so its local position depends on where the parent stands at
    // the time of the call.
    SceneObject& Cube(Transform& parent, Vec3 worldAt) {
        SceneObject& o = scene.CreateObject("Cube", &parent);
        o.transform().SetPosition(worldAt);
        o.AddComponent<MeshRenderer>().mesh = PrimitiveMesh::Cube;
        return o;
    }
    Scene scene;
    SceneObject& root = scene.CreateObject("Root");
    BoxCollider& box = root.AddComponent<BoxCollider>();
    Log::Capture log;
};

TEST(BoxColliderExtensions, FixNegativeSizeTakesAbsoluteValues) {
    EXPECT_EQ(BoxColliderExtensions::FixNegativeSize({-1, 2, -3}), Vec3(1, 2, 3));
}

TEST_F(FitTest, MeshesAreEnclosedWithPadding) {
    Cube(root.transform(), {0, 0, 0});
    Cube(root.transform(), {3, 0, 0});
    BoxColliderExtensions::FitToMeshes(box, 0.5f);
    // The unit cubes span -0.5 to 3.5 along x, which is 4, and the padding adds 0.5 to the whole
    // axis, not to each side. The centre is therefore still 1.5.
    ExpectWithin(box.size, {4.5f, 1.5f, 1.5f}, 1e-4f);
    ExpectWithin(box.center, {1.5f, 0, 0}, 1e-4f);
}

TEST_F(FitTest, NothingToFitLeavesTheBoxAndSaysSo) {
    box.size = {2, 2, 2};
    BoxColliderExtensions::FitToMeshes(box, 0);
    BoxColliderExtensions::FitToColliders(box, 0);
    EXPECT_EQ(box.size, Vec3(2, 2, 2));
    EXPECT_TRUE(log.Contains("<color=red>No MeshRenderers found in children</color>"));
    EXPECT_TRUE(log.Contains("<color=red>No BoxColliders found in children</color>"));
}

TEST_F(FitTest, CollidersLeaveOutTheFittedObjectsOwnBoxes) {
    // A second box on the fitted object itself. Were only the fitted box skipped, this one would
    // blow the result up to 50.
    root.AddComponent<BoxCollider>().size = {50, 50, 50};
    SceneObject& child = scene.CreateObject("Child", &root.transform());
    child.transform().SetLocalPosition({0, 2, 0});
    child.AddComponent<BoxCollider>().size = {1, 2, 1};
    BoxColliderExtensions::FitToColliders(box, 0);
    ExpectWithin(box.size, {1, 2, 1}, 1e-4f);
    ExpectWithin(box.center, {0, 2, 0}, 1e-4f);
}

TEST_F(FitTest, AlignedFittingStandsOnTheFirstChildAndKeepsEveryChildsPose) {
    root.transform().SetPosition({1, 0, 0});
    const Quat turn = AngleAxis(30, {0, 1, 0});
    SceneObject& first = Cube(root.transform(), {2, 0, 0});
    first.transform().SetRotation(turn);
    SceneObject& second = Cube(root.transform(), {2, 0, 0});
    second.transform().SetRotation(turn);
    // Three units along the turned x axis. Seen from the first cube the pair spans -0.5 to 3.5, so
    // the aligned box is 4 long with its centre at 1.5.
    second.transform().SetPosition(Vec3(2, 0, 0) + turn * Vec3(3, 0, 0));
    const Vec3 secondAt = second.transform().position();

    BoxColliderExtensions::FitToChildrenAligned(box, false, 0);
    // The root takes over the first child's place and turn. Moving a parent carries its children
    // along, so their world poses must be restored, which the check on the second cube covers.
    ExpectWithin(root.transform().position(), {2, 0, 0}, 1e-4f);
    // A quaternion and its negative are the same turn, hence the absolute value.
    EXPECT_NEAR(glm::abs(glm::dot(root.transform().rotation(), turn)), 1, 1e-5f);
    ExpectWithin(second.transform().position(), secondAt, 1e-4f);
    ExpectWithin(box.size, {4, 1, 1}, 1e-4f);  // tight along the children's own axes
    ExpectWithin(box.center, {1.5f, 0, 0}, 1e-4f);
}

TEST_F(FitTest, AlignedFittingWithoutAnActiveChildChangesNothing) {
    root.transform().SetPosition({1, 2, 3});
    // The only child is inactive and so does not count. The root must keep its place as well as
    // its box, so the check for children has to come before the root is moved.
    Cube(root.transform(), {5, 0, 0}).SetActive(false);
    box.size = {2, 2, 2};
    BoxColliderExtensions::FitToChildrenAligned(box, false, 0);
    EXPECT_EQ(root.transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(box.size, Vec3(2, 2, 2));
    EXPECT_TRUE(log.Contains("<color=red>No active children to align to</color>"));
}

TEST(ScreenSpaceMouseMove, ADragIsScaledAndAPressStartsFromZero) {
    Scene scene;
    ScriptedInput input;
    Input::SetSource(&input);
    // The script is keyed by absolute frame numbers, and the counter runs on across tests. The
    // first Step below is frame f.
    const std::uint64_t f = Time::frameCount() + 1;
    input.Down(f, {100, 100});
    input.Move(f + 1, {110, 100});
    input.Move(f + 2, {110, 104});
    input.Up(f + 3, {110, 104});
    input.Down(f + 5, {300, 300});
    auto& mover = scene.CreateObject("Mouse").AddComponent<ScreenSpaceMouseMove>();
    mover.mouseSensitivity = std::make_shared<FloatVariable>();
    mover.mouseSensitivity->SetValue(2);
    // clang-format off
    const Vec2 expected[] = {{0, 0}, {20, 0}, {0, 8}, {0, 0}, {0, 0}, {0, 0}};
    // clang-format on
    for (const Vec2& e : expected) {
        scene.Step(kFrame);
        EXPECT_EQ(mover.FrameDelta(), e) << "frame " << Time::frameCount() - f;
    }
    // The source is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    Input::SetSource(nullptr);
}

TEST(AutoActivateInAwake, ActivatesItsListOnlyWhenEnabled) {
    for (bool enabled : {true, false}) {
        Scene scene;
        // Built outside the scene so that the enabled flag can be set before Add wakes the
        // components; on an object already in the scene it would come too late.
        auto tree = SceneObject::Create("Root");
        SceneObject& hidden = tree->AddChild(SceneObject::Create("Hidden"));
        hidden.SetActive(false);
        auto& activator = tree->AddComponent<AutoActivateInAwake>();
        activator.toActivate.push_back(&hidden);
        activator.SetEnabled(enabled);
        scene.Add(std::move(tree));
        EXPECT_EQ(hidden.activeSelf(), enabled);
    }
}

TEST(Follow, SmoothingKeepsTheGroundPositionAndEasesTheHeight) {
    Scene scene;
    SceneObject& target = scene.CreateObject("Target");
    SceneObject& rig = scene.CreateObject("Rig");
    Follow& follow = rig.AddComponent<Follow>();
    scene.Step(kFrame);  // no target yet: stays put
    EXPECT_EQ(rig.transform().position(), Vec3(0, 0, 0));
    follow.target = &target;
    follow.offset = {0, 1, -2};
    follow.smoothing = true;
    follow.verticalLerp = 6;
    // The offset is not turned with the target: despite the 45 degrees the rig stays exactly 2
    // behind along world z.
    target.transform().SetRotation(AngleAxis(45, {0, 1, 0}));
    // Starts huge so the first frame passes. The height aims at 10 + 1 = 11, and the gap must
    // shrink each frame without closing or overshooting.
    float lastGap = 1e9f;
    for (int i = 0; i < 10; ++i) {
        target.transform().SetPosition({static_cast<float>(i), 10, 0.5f * i});
        scene.Step(kFrame);
        const Vec3 p = rig.transform().position();
        EXPECT_FLOAT_EQ(p.x, i);
        EXPECT_FLOAT_EQ(p.z, 0.5f * i - 2);
        EXPECT_LT(11 - p.y, lastGap);
        EXPECT_GT(11 - p.y, 0);
        lastGap = 11 - p.y;
    }
    EXPECT_NEAR(glm::abs(glm::dot(rig.transform().rotation(), target.transform().rotation())), 1, 1e-5f);
    scene.DestroyImmediate(target);
    scene.Step(kFrame);  // the target is gone: nothing to follow, nothing to crash on
}

TEST(FpsCounter, ReportsFramesOverRealTimeRoundedUp) {
    EXPECT_EQ(FpsCounter::Rate(59, 1.0f), 59);
    // 59 / 0.99 is about 59.6, which is rounded up to 60.
    EXPECT_EQ(FpsCounter::Rate(59, 0.99f), 60);

    Scene scene;
    auto& counter = scene.CreateObject("Fps").AddComponent<FpsCounter>();
    counter.fps = std::make_shared<IntVariable>();
    counter.refreshInterval = 0.5f;
    Time::SetTimeScale(0.25f);  // slow motion does not slow the count
    // 30 frames of 1/60 s fill the interval of 0.5 s exactly, giving 30 / 0.5 = 60. In scaled time
    // only 0.125 s would have passed and nothing would be reported yet.
    scene.Run(30, kFrame);
    Time::SetTimeScale(1);
    EXPECT_EQ(counter.fps->Value(), 60);

    counter.refreshInterval = 0;
    // A value no count can produce, so it is clear whether the counter wrote anything. With an
    // interval of 0 even a frame of no length would be due, and dividing by it must be avoided.
    counter.fps->SetValue(-1);
    scene.Run(3, 0);  // frames of no time: nothing to divide by
    EXPECT_EQ(counter.fps->Value(), -1);
    scene.Step(kFrame);
    EXPECT_GT(counter.fps->Value(), 0);
}

}  // namespace
