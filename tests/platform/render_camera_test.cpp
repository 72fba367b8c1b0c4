/*
 * Checks how a Camera maps between world and screen, and which camera Camera::main() picks. The
 * fixture fixes the screen size through Input, which the projection depends on, and places cameras
 * in a fresh Scene. The projection tests compare points, rays and matrices with one another and
 * with hand-worked pixels. The remaining tests switch cameras on and off, mark and rank them, and
 * ask for the main one after each step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "support/vec_near.h"

using namespace engine;

namespace {

using test_support::ExpectNear;

// Portrait, with an aspect of 0.5625, so swapping width and height anywhere changes the results.
constexpr float kWidth = 1080, kHeight = 1920;

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static state in Input, not part of the scene, so it is set again before
    // each test.
    void SetUp() override { Input::SetScreenSize({kWidth, kHeight}); }

    // The scene owns the object and its camera; the returned reference lasts until that object is
    // destroyed.
    Camera& MakeCamera(const char* name, Vec3 position = {0, 0, 0}, Vec3 euler = {0, 0, 0}) {
        SceneObject& o = scene.CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalEulerAngles(euler);
        return o.AddComponent<Camera>();
    }

    Scene scene;
};

// Pins down the directions: +X goes right, +Y goes up, and depth is the signed distance along the
// view axis. From z = -10, the origin has depth 10 and a point at z = -20 has depth -10. One unit
// sideways at depth 10 is about 166 pixels, far above the sign helper's threshold.
TEST_F(CameraTest, WorldAxesLandWhereTheViewerExpectsThem) {
    Camera& cam = MakeCamera("Main", {0, 0, -10});
    struct Case {
        Vec3 world;
        int dx, dy;  // sign of the offset from the screen centre
        float depth;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 10},   {{1, 0, 0}, 1, 0, 10},    {{-1, 0, 0}, -1, 0, 10}, {{0, 1, 0}, 0, 1, 10},
        {{0, -1, 0}, 0, -1, 10}, {{0, 0, -20}, 0, 0, -10}, {{2, 3, 30}, 1, 1, 40},
    };
    auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
    for (const Case& c : cases) {
        const Vec3 s = cam.WorldToScreenPoint(c.world);
        EXPECT_EQ(sign(s.x - kWidth / 2), c.dx) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_EQ(sign(s.y - kHeight / 2), c.dy) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.z, c.depth, 1e-4f);
    }
}

// At depth 10 half the view is 10 * tan 30 = 5.77 high and 5.77 * 0.5625 = 3.25 wide, so those
// offsets land on the top and right edges. Half of each to the left and down lands at a quarter of
// the screen. The results must not depend on where the camera stands or how it is turned.
TEST_F(CameraTest, ViewEdgesMapToScreenEdgesForAnyPlacement) {
    const float tanHalf = std::tan(glm::radians(30.0f));  // default 60 degree field of view
    const float aspect = kWidth / kHeight;
    struct Case {
        Vec3 local;  // in the camera's own axes: right, up, forward
        Vec3 screen;
    };
    const Case cases[] = {
        {{0, 0, 10}, {kWidth / 2, kHeight / 2, 10}},
        {{10 * tanHalf * aspect, 0, 10}, {kWidth, kHeight / 2, 10}},
        {{0, 10 * tanHalf, 10}, {kWidth / 2, kHeight, 10}},
        {{-5 * tanHalf * aspect, -5 * tanHalf, 10}, {kWidth / 4, kHeight / 4, 10}},
        {{0, 0, -3}, {kWidth / 2, kHeight / 2, -3}},
    };
    const Vec3 placements[][2] = {
        {{0, 0, 0}, {0, 0, 0}}, {{4, 2, -7}, {0, 90, 0}}, {{0, 8, -6}, {35, -20, 10}}};
    for (const auto& [position, euler] : placements) {
        Camera& cam = MakeCamera("Cam", position, euler);
        const Transform& t = cam.transform();
        for (const Case& c : cases) {
            // Building the point from the camera's own axes keeps the expected pixel the same for
            // every placement.
            const Vec3 world =
                t.position() + t.right() * c.local.x + t.up() * c.local.y + t.forward() * c.local.z;
            const std::string what = "euler " + std::to_string(euler.x) + "," + std::to_string(euler.y) +
                                     " local " + std::to_string(c.local.x) + "," + std::to_string(c.local.y);
            ExpectNear(cam.WorldToScreenPoint(world), c.screen, 0.05f, what);
            // The way back needs the depth in z, and a negative one must lead to the point behind
            // the camera again.
            ExpectNear(cam.ScreenToWorldPoint(c.screen), world, 1e-3f, "back " + what);
        }
    }
}

TEST_F(CameraTest, RaysAndMatricesAgreeWithTheProjection) {
    Camera& cam = MakeCamera("Cam", {1, 6, -8}, {30, 15, 0});
    const Ray centre = cam.ScreenPointToRay({kWidth / 2, kHeight / 2});
    ExpectNear(centre.direction, cam.transform().forward(), 1e-5f, "centre ray");
    ExpectNear(centre.origin, cam.transform().position() + cam.transform().forward() * cam.nearClip, 1e-5f,
               "origin on the near plane");

    const Ray corner = cam.ScreenPointToRay({100, 1700});
    // Every point along a ray shares one pixel, so the distance of 25 is arbitrary.
    const Vec3 s = cam.WorldToScreenPoint(corner.GetPoint(25));
    EXPECT_NEAR(s.x, 100, 0.05f);
    EXPECT_NEAR(s.y, 1700, 0.05f);

    // What a GPU does with the matrices: depth -1 on the near plane, +1 on the far one.
    const Mat4 pv = cam.projectionMatrix(Camera::aspect()) * cam.viewMatrix();
    for (auto [distance, ndcDepth] : {std::pair{cam.nearClip, -1.0f}, std::pair{cam.farClip, 1.0f}}) {
        const Vec4 clip = pv * Vec4(cam.transform().position() + cam.transform().forward() * distance, 1);
        EXPECT_NEAR(clip.z / clip.w, ndcDepth, 1e-4f);
    }
}

// The point has depth 0, where a plain perspective divide would divide by zero. x and y need only
// be finite, but the depth must be exactly 0.
TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
    Camera& cam = MakeCamera("Cam");
    const Vec3 s = cam.WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_EQ(s.z, 0.0f);
}

// All priorities are left at their default here, so the mark and then the hierarchy order decide.
TEST_F(CameraTest, MainIsTheFirstLiveCameraMarkedMainElseTheFirstLiveOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& ui = MakeCamera("UI");
    EXPECT_EQ(Camera::main(), &ui);

    SceneObject& rig = scene.CreateObject("Rig");
    SceneObject& holder = scene.CreateObject("Holder", &rig.transform());
    Camera& marked = holder.AddComponent<Camera>();
    marked.isMain = true;
    Camera& second = MakeCamera("Second");
    second.isMain = true;
    EXPECT_EQ(Camera::main(), &marked) << "a marked camera wins over an earlier unmarked one";

    // The marked camera sits on a child of the rig, so switching off the ancestor is enough to
    // rule it out.
    rig.SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &ui);
    ui.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Cameras keep a list of their own: it answers in hierarchy order, not in the order the cameras
// were switched on, and forgets one that is destroyed.
TEST_F(CameraTest, TheMainCameraFollowsTheHierarchyWhateverOrderTheCamerasCameOnIn) {
    Camera& first = MakeCamera("First");
    Camera& later = MakeCamera("Later");
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &later);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first) << "first in the hierarchy, though switched on last";
    // The reference first dangles from here on; the lookup must not return the destroyed camera.
    DestroyImmediate(&first.gameObject());
    EXPECT_EQ(Camera::main(), &later);
}

// Priority is compared first, then the mark, then the order. The game camera keeps the default
// priority, which ranks between the 10 of the close-ups and the -1 of the low one.
TEST_F(CameraTest, TheHighestPriorityActiveCameraIsTheMainOne) {
    Camera& game = MakeCamera("Game");
    game.isMain = true;
    Camera& closeUp = MakeCamera("Close-up");
    closeUp.priority = 10;
    Camera& low = MakeCamera("Low");
    low.priority = -1;
    low.isMain = true;
    EXPECT_EQ(Camera::main(), &closeUp) << "priority outranks the isMain mark";
    Camera& tie = MakeCamera("Tie");
    tie.priority = 10;
    EXPECT_EQ(Camera::main(), &closeUp) << "an equal priority keeps the earlier camera";
    tie.isMain = true;
    EXPECT_EQ(Camera::main(), &tie) << "on a tie the marked camera wins";
    closeUp.gameObject().SetActive(false);
    tie.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &game) << "switched off, the close-ups hand back";
    game.gameObject().SetActive(false);
    // A negative priority only ranks a camera last; it can still become the main one.
    EXPECT_EQ(Camera::main(), &low);
}

}  // namespace
