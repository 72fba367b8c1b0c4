#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/fixed_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// A 10 × 10 floor whose top is at y = 0.
void Floor(Scene& scene) {
    SceneObject& floor = scene.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {10, 1, 10};
}

// The collider keeps its default size, so a ball at rest on the floor has its centre at 0.5, and
// two touching balls are 1 apart.
Rigidbody& Ball(Scene& scene, Vec3 at, const char* name = "ball") {
    SceneObject& ball = scene.CreateObject(name);
    ball.transform().SetPosition(at);
    ball.AddComponent<SphereCollider>();
    return ball.AddComponent<Rigidbody>();
}

float Height(const Rigidbody& body) {
    return body.transform().position().y;
}

TEST(PhysicsBodies, BodyFallsUnderGravityAndComesToRestOnTheFloor) {
    Scene scene;
    Floor(scene);
    Rigidbody& ball = Ball(scene, {0, 3, 0});
    scene.Run(30, kFrame);
    // Half a second of free fall: about g t² / 2 = 1.25 down, at about g t = 4.9 per second.
    EXPECT_NEAR(Height(ball), 3 - 1.25f, 0.05f);
    EXPECT_NEAR(ball.velocity().y, -4.9f, 0.1f);
    // Three seconds in all, enough for the ball to land and lose its speed.
    scene.Run(150, kFrame);
    EXPECT_NEAR(Height(ball), 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(ball.velocity()), 0, 0.05f);
}

TEST(PhysicsBodies, SimulatedBodyMovedByCodeCarriesOnFromThere) {
    Scene scene;
    Rigidbody& ball = Ball(scene, {0, 3, 0});
    scene.Run(10, kFrame);
    // The new pose must be taken over without resetting the speed. Ten steps of falling give about
    // 1.6 per second, while a ball restarted here would have only about 0.16 after the next step
    // and fail the check against -1.
    ball.transform().SetPosition({5, 10, 0});
    scene.Step(kFrame);
    EXPECT_LT(glm::distance(ball.transform().position(), Vec3(5, 10, 0)), 0.1f);
    EXPECT_LT(ball.velocity().y, -1);  // still falling
}

TEST(PhysicsBodies, GravityIsTheWorldsAndBodiesMayIgnoreIt) {
    struct Case {
        Vec3 gravity;
        bool useGravity;
        Vec3 expected;  // the position after one second, from the origin
    };
    // After one second a body has moved half the acceleration: about 4.9 down under standard
    // gravity, and 1 along x for a gravity of 2.
    const Case cases[] = {
        {{0, -Physics::kStandardGravity, 0}, true, {0, -5, 0}},
        {{0, -Physics::kStandardGravity, 0}, false, {0, 0, 0}},
        {{2, 0, 0}, true, {1, 0, 0}},
        {{0, 0, 0}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Scene scene;
        // Checked in each round because the previous one changed gravity: a new scene must start
        // from the standard value again.
        EXPECT_EQ(Physics::gravity(), Vec3(0, -Physics::kStandardGravity, 0));
        Physics::SetGravity(c.gravity);
        Rigidbody& ball = Ball(scene, {0, 0, 0});
        ball.useGravity = c.useGravity;
        scene.Run(60, kFrame);
        EXPECT_LT(glm::distance(ball.transform().position(), c.expected), 0.1f)
            << c.gravity.x << " " << c.useGravity;
    }
}

TEST(PhysicsBodies, KinematicBodyFollowsItsTransformUntilSwitchedToSimulation) {
    Scene scene;
    Rigidbody& ball = Ball(scene, {0, 3, 0});
    ball.isKinematic = true;
    scene.Run(30, kFrame);
    // Exact equality, since nothing may write to the height of a kinematic body.
    EXPECT_EQ(Height(ball), 3);
    ball.transform().SetPosition({0, 4, 0});
    scene.Run(30, kFrame);
    EXPECT_EQ(Height(ball), 4);

    // From 4, half a second of falling takes it to about 2.75, below the 3 it is checked against.
    ball.isKinematic = false;
    scene.Run(30, kFrame);
    EXPECT_LT(Height(ball), 3);

    ball.isKinematic = true;
    // One step lets the switch back to kinematic take effect before the height is noted; from then
    // on the ball must stay put with no speed left over.
    scene.Step(kFrame);
    float stopped = Height(ball);
    scene.Run(30, kFrame);
    EXPECT_EQ(Height(ball), stopped);
    EXPECT_EQ(ball.velocity(), Vec3(0, 0, 0));
}

TEST(PhysicsBodies, KinematicBodyPushesSimulatedOnes) {
    Scene scene;
    Physics::SetGravity({0, 0, 0});
    Rigidbody& pusher = Ball(scene, {-2, 0, 0}, "pusher");
    pusher.isKinematic = true;
    Rigidbody& ball = Ball(scene, {0, 0, 0});
    for (int i = 0; i < 60; ++i) {
        // The pusher covers 0.05 a step, from x = -2 to 1. It touches the ball once it reaches -1,
        // the two radii adding up to 1, and from then on must keep it ahead; the limit of 0.9
        // allows for a little overlap.
        pusher.transform().Translate({0.05f, 0, 0});
        scene.Step(kFrame);
    }
    EXPECT_GT(ball.transform().position().x, 0.5f);
    EXPECT_GT(ball.transform().position().x, pusher.transform().position().x + 0.9f);
}

TEST(PhysicsBodies, ForceAtAPointOffTheCentreMakesTheBodySpin) {
    Scene scene;
    Physics::SetGravity({0, 0, 0});
    Rigidbody& centred = Ball(scene, {0, 0, 0}, "centred");
    Rigidbody& offCentre = Ball(scene, {5, 0, 0}, "offCentre");
    centred.AddForce({0, 0, 60});
    // Applied 0.5 along x from the centre, the push of 60 along z gives a torque of -30 about y,
    // hence the negative spin expected below.
    offCentre.AddForceAtPosition({0, 0, 60}, {5.5f, 0, 0});
    scene.Step(kFrame);
    // One step of 60 N on 1 kg: 1 m/s either way; only the off-centre push turns about -y.
    EXPECT_NEAR(centred.velocity().z, 1, 1e-3f);
    EXPECT_NEAR(offCentre.velocity().z, 1, 1e-3f);
    EXPECT_NEAR(glm::length(centred.angularVelocity()), 0, 1e-5f);
    EXPECT_LT(offCentre.angularVelocity().y, -1);
    scene.Run(10, kFrame);  // the forces lasted one step: no more speed is added
    EXPECT_NEAR(centred.velocity().z, 1, 1e-3f);
    EXPECT_NE(offCentre.transform().rotation(), kIdentity);
    EXPECT_EQ(centred.transform().rotation(), kIdentity);
}

TEST(PhysicsBodies, ChildCollidersWithoutABodyOfTheirOwnRideWithTheParentsBody) {
    Scene scene;
    Floor(scene);
    SceneObject& cart = scene.CreateObject("cart");
    cart.transform().SetPosition({0, 3, 0});
    // The cart has a body but no collider of its own, so only the wheel's sphere, one unit below,
    // can stop its fall.
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    SceneObject& wheel = scene.CreateObject("wheel", &cart.transform());
    wheel.transform().SetLocalPosition({0, -1, 0});
    wheel.AddComponent<SphereCollider>();
    scene.Run(180, kFrame);
    EXPECT_NEAR(Height(body), 1.5f, 0.05f);  // the wheel rests on the floor, the cart a unit above it
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
}

TEST(PhysicsBodies, SleepingBodyWaitsUntilWoken) {
    Scene scene;
    Rigidbody& ball = Ball(scene, {0, 3, 0});
    // Put to sleep before the first step, so the ball must not fall at all until it is woken,
    // although it hangs in mid-air.
    ball.Sleep();
    scene.Run(30, kFrame);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(Height(ball), 3);
    ball.WakeUp();
    scene.Run(30, kFrame);
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_LT(Height(ball), 2.5f);
}

// What comes down on a resting floor settles and falls asleep: the sync must neither wake the
// bodies it writes back nor pose them again as if code had moved them, and a floor left out of
// Bullet's bounds pass still holds them.
TEST(PhysicsBodies, BodiesDroppedOnTheFloorFallAsleepAndStayPut) {
    Scene scene;
    Floor(scene);
    Rigidbody& ball = Ball(scene, {-2, 1, 0});
    // Two limbs end to end, joined at their meeting point, dropped lying down.
    auto limb = [&](const char* name, float x) -> Rigidbody& {
        SceneObject& o = scene.CreateObject(name);
        o.transform().SetPosition({x, 0.6f, 0});
        o.AddComponent<BoxCollider>().size = {0.6f, 0.2f, 0.2f};
        return o.AddComponent<Rigidbody>();
    };
    Rigidbody& upper = limb("upper", 1);
    Rigidbody& lower = limb("lower", 1.6f);
    auto& joint = lower.gameObject().AddComponent<CharacterJoint>();
    joint.connectedBody = &upper;
    // The limbs are 0.6 long with centres at x = 1 and 1.6, so they meet at 1.3, which is 0.3 to
    // the left of the lower one's centre.
    joint.anchor = {-0.3f, 0, 0};
    scene.Run(300, kFrame);  // five seconds: a landing, then two seconds at rest

    std::vector<Vec3> settled;
    for (Rigidbody* body : {&ball, &upper, &lower}) {
        EXPECT_TRUE(body->IsSleeping()) << body->gameObject().name() << " still awake, at "
                                        << glm::length(body->velocity()) << " per second";
        settled.push_back(body->transform().position());
    }
    EXPECT_NEAR(Height(ball), 0.5f, 0.03f);
    // The limbs are 0.2 thick, so lying flat their centres rest at 0.1.
    EXPECT_NEAR(Height(upper), 0.1f, 0.03f);
    EXPECT_NEAR(Height(lower), 0.1f, 0.03f);
    // Another half second, after which the positions must be exactly equal, not just close: a
    // sleeping body may not drift at all.
    scene.Run(30, kFrame);
    int i = 0;
    for (Rigidbody* body : {&ball, &upper, &lower})
        EXPECT_EQ(body->transform().position(), settled[i++]) << body->gameObject().name() << " crept";
}

// A body hanging by a joint from a kinematic one above it, pushed sideways.
template <class J>
struct JointTest : ::testing::Test {};
using JointKinds = ::testing::Types<FixedJoint, HingeJoint, CharacterJoint>;
// Runs the test below once for each of the three joint types.
TYPED_TEST_SUITE(JointTest, JointKinds);

TYPED_TEST(JointTest, HoldsTheBodiesTogetherAtTheAnchor) {
    Scene scene;
    Rigidbody& holder = Ball(scene, {0, 5, 0}, "holder");
    holder.isKinematic = true;
    Rigidbody& hanging = Ball(scene, {0, 4, 0}, "hanging");
    auto& joint = hanging.gameObject().AddComponent<TypeParam>();
    joint.connectedBody = &holder;
    // Half a unit above the hanging body's centre, which puts the anchor at (0, 4.5, 0) in the
    // world, midway between the two balls.
    joint.anchor = {0, 0.5f, 0};
    // The constexpr condition keeps the assignment from being compiled for FixedJoint, so that
    // type needs no axis member.
    if constexpr (!std::is_same_v<TypeParam, FixedJoint>) joint.axis = {0, 0, 1};
    scene.Step(kFrame);
    hanging.SetVelocity({2, 0, 0});
    scene.Run(60, kFrame);

    // Carries the anchor along with the body's current pose. The holder does not move, so the
    // point must still be where it started, however the body has swung.
    Vec3 anchor = hanging.transform().TransformPoint(joint.anchor);
    EXPECT_LT(glm::distance(anchor, Vec3(0, 4.5f, 0)), 0.05f);
    // A fixed joint must also hold the body's place against the sideways push, while the other two
    // let it swing and only keep the anchor together.
    if constexpr (std::is_same_v<TypeParam, FixedJoint>)
        EXPECT_LT(glm::distance(hanging.transform().position(), Vec3(0, 4, 0)), 0.05f);
    else
        EXPECT_GT(glm::distance(hanging.transform().position(), Vec3(0, 4, 0)), 0.05f);  // it swung
}

TEST(PhysicsJoints, JointWithoutConnectedBodyHoldsToTheWorld) {
    Scene scene;
    Rigidbody& pendulum = Ball(scene, {1, 0, 0}, "pendulum");
    auto& hinge = pendulum.gameObject().AddComponent<HingeJoint>();
    // In the ball's own space, so the pivot lies at the world origin, one unit from its centre.
    // That distance must hold during the swing, and an axis along z keeps the motion in the xy
    // plane.
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 0, 1};
    scene.Run(30, kFrame);
    EXPECT_NEAR(glm::distance(pendulum.transform().position(), Vec3(0, 0, 0)), 1, 0.05f);
    EXPECT_LT(Height(pendulum), -0.5f);  // it swung down about the anchor
    EXPECT_NEAR(pendulum.transform().position().z, 0, 1e-3f);
}

// A ball held to the world by a hinge about +Z, one unit to its left: a flap hanging from its
// hinge as far as its limits let it. The angle grows as the body turns about the axis
// (right-handed), so a limit on one side lets a knee fold one way only: the flap at +X can swing
// up but not down.
TEST(PhysicsJoints, LimitedHingeStopsAtItsLimit) {
    // clang-format off
    const struct { float min, max, lowest, highest; } cases[] = {
        {-30, 30, -0.6f, -0.3f},    // hangs 30 degrees below the horizontal at most, -sin 30°
        {0, 60, -0.05f, 0.05f},     // cannot turn below the horizontal: it rests on its limit
        {-60, 0, -0.9f, -0.8f},     // hangs at its limit, -sin 60°
    };
    // clang-format on
    for (const auto& c : cases) {
        Scene scene;
        Rigidbody& flap = Ball(scene, {1, 0, 0}, "flap");
        auto& hinge = flap.gameObject().AddComponent<HingeJoint>();
        hinge.anchor = {-1, 0, 0};
        hinge.axis = {0, 0, 1};
        hinge.useLimits = true;
        hinge.minAngle = c.min;
        hinge.maxAngle = c.max;
        scene.Run(120, kFrame);
        EXPECT_GT(Height(flap), c.lowest) << "limits " << c.min << " to " << c.max;
        EXPECT_LT(Height(flap), c.highest) << "limits " << c.min << " to " << c.max;
    }
}

}  // namespace
