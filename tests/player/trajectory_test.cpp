#include <vector>

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "player/trajectory.h"
#include "player_fixture.h"

namespace {

using player_test::kFrame;

// The line on its own, following an object that stands at (1, 2, 0).
class TrajectoryTest : public ::testing::Test {
protected:
    TrajectoryTest() {
        player_test::RegisterTypes();
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        engine::SceneObject& target = scene.CreateObject("Target");
        target.transform().SetPosition({1, 2, 0});
        line.sphereTemplate = engine::Template::Load("templates/trajectory_sphere.json");
        line.straightDistance = 3;
        line.waypointCount = 6;
        line.scrollSpeed = 0;
        line.followTarget = &target;
        line.Initialize(scene);
        scene.Step(kFrame);
    }

    // One frame of the hop: the frame runs, then the idle state updates the line.
    void Frame() {
        scene.Step(kFrame);
        line.Update();
    }

    float Z(std::size_t i) const { return line.waypoints.at(i)->transform().localPosition().z; }
    float Alpha(std::size_t i) const { return line.materials.at(i)->GetColor("_BaseColor").a; }

    engine::Scene scene;
    Trajectory line;
};

TEST_F(TrajectoryTest, TheSpheresLineUpAheadOfTheTargetAndFadeWithDistance) {
    line.Update();
    ASSERT_EQ(line.waypoints.size(), 6u);
    EXPECT_EQ(line.container->transform().childCount(), 6u);
    EXPECT_EQ(line.container->transform().position(), engine::Vec3(1, 2, 0));
    // A new set fades from its first placing: the idle state places it on entry, and behind a
    // menu it is not placed again.
    ASSERT_EQ(line.materials.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Z(i), 0.5f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(Alpha(i), 1 - Z(i) / 3);
        const engine::MeshRenderer& renderer = *line.waypoints[i]->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(renderer.renderedMaterial(), line.materials[i]);
    }
    EXPECT_EQ(Alpha(0), 1) << "the first sphere is fully opaque";
    EXPECT_EQ(
        line.waypoints[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->GetColor("_BaseColor").a,
        1)
        << "the shared material stays as authored";
}

TEST_F(TrajectoryTest, TheSpheresScrollForwardOneIntervalAtATime) {
    line.scrollSpeed = 2;  // an interval every half second
    line.Update();
    for (int frame = 0; frame < 15; ++frame) Frame();
    // A quarter of a second: half an interval on.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(Z(i), 0.5f * (static_cast<float>(i) + 0.5f), 1e-4f) << i;
    EXPECT_NEAR(Alpha(5), 1 - 2.75f / 3, 1e-4f);
    // The phase wraps a quarter of a second later: the last sphere jumps back by one interval.
    int wrappedAfter = 0;
    for (int frame = 1; frame <= 20 && !wrappedAfter; ++frame) {
        const float before = Z(5);
        Frame();
        if (Z(5) < before) {
            wrappedAfter = frame;
            EXPECT_NEAR(before - Z(5), 0.5f - 1.0f / 60, 1e-3f);
        }
    }
    EXPECT_GE(wrappedAfter, 14);
    EXPECT_LE(wrappedAfter, 16);
}

TEST_F(TrajectoryTest, ChangingTheCountRebuildsTheSpheres) {
    line.Update();
    const engine::Ref<engine::SceneObject> old = line.waypoints[0];
    line.waypointCount = 3;
    line.Update();
    EXPECT_FALSE(old) << "the old spheres went at once";
    EXPECT_EQ(line.waypoints.size(), 3u);
    EXPECT_EQ(line.container->transform().childCount(), 3u);
    Frame();
    EXPECT_FLOAT_EQ(Z(2), 2);
    EXPECT_FLOAT_EQ(Alpha(2), 1.0f / 3);

    line.waypointCount = 0;
    line.Update();
    Frame();
    EXPECT_TRUE(line.waypoints.empty());
    EXPECT_EQ(line.container->transform().childCount(), 0u);
}

TEST_F(TrajectoryTest, HidingTheLineHidesEverySphere) {
    line.Update();
    line.Hide();
    EXPECT_FALSE(line.waypoints[0]->activeInHierarchy());
    line.Show();
    EXPECT_TRUE(line.waypoints[0]->activeInHierarchy());
}

}  // namespace
