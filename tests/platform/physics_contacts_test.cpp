/*
 * Steps small scenes of spheres and boxes through the engine's physics and checks which enter
 * callbacks arrive, how often, and with what contact data. A helper builds an object with one
 * collider, a listener component on it notes the names of what it is told about, and the test
 * compares those lists after the scene has run. Lists are never cleared, so a later expectation in
 * a test includes the earlier entries. Names are the only identity recorded, so objects within a
 * scene need distinct ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Stores names as copied strings, so the lists stay readable after the other object is gone. Only
// the latest collision is kept whole, and its collider pointers are useful only while those
// colliders exist.
struct Recorder : Component {
    std::vector<std::string> collisions, triggers;
    Collision last;
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c.collider->gameObject().name());
        last = c;
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
};

using Strings = std::vector<std::string>;

// The scene owns the object, and the returned reference is good only while it lives there. Spheres
// keep their default radius, 0.5, which the positions in the tests below count on.
template <class C = SphereCollider>
SceneObject& Thing(Scene& scene, const std::string& name, Vec3 at, bool trigger = false) {
    SceneObject& object = scene.CreateObject(name);
    object.transform().SetPosition(at);
    object.AddComponent<C>().isTrigger = trigger;
    return object;
}

TEST(PhysicsContacts, LandingTellsEveryComponentOfBothObjectsOnce) {
    Scene scene;
    SceneObject& floor = Thing<BoxCollider>(scene, "floor", {0, -0.5f, 0});
    // Centred at y = -0.5 with height 1, the box has its top face at y = 0, where the contact
    // point is expected below.
    floor.GetComponent<BoxCollider>()->size = {10, 1, 10};
    auto& floorRecorder = floor.AddComponent<Recorder>();
    SceneObject& ball = Thing(scene, "ball", {0, 2, 0});
    ball.AddComponent<Rigidbody>();
    auto& first = ball.AddComponent<Recorder>();
    // Two listeners of one type on the same object show that a contact goes to every component,
    // not just the first one found.
    auto& second = ball.AddComponent<Recorder>();

    scene.Run(180, kFrame);  // falls, lands, lies there for two seconds
    EXPECT_EQ(floorRecorder.collisions, Strings{"ball"});
    EXPECT_EQ(first.collisions, Strings{"floor"});
    EXPECT_EQ(second.collisions, Strings{"floor"});
    EXPECT_EQ(first.last.thisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_LT(glm::distance(first.last.normal, Vec3(0, 1, 0)), 0.01f);  // from the floor towards the ball
    // The normal is given from each listener's side, so the same contact reaches the floor with
    // the opposite sign.
    EXPECT_LT(glm::distance(floorRecorder.last.normal, Vec3(0, -1, 0)), 0.01f);
    EXPECT_NEAR(first.last.point.y, 0, 0.05f);
    EXPECT_TRUE(first.triggers.empty());
}

TEST(PhysicsContacts, BallRollingDownASlopeTouchesItOnce) {
    // Rolling, the ball keeps lifting off the slope by a hair and settling again.
    Scene scene;
    SceneObject& slope = Thing<BoxCollider>(scene, "slope", {0, 0, 0});
    // Turning by +10 degrees about z raises the +x side, so the ball rolls towards -x.
    slope.transform().SetRotation(AngleAxis(10, Vec3(0, 0, 1)));
    slope.GetComponent<BoxCollider>()->size = {30, 1, 30};
    // Resting on the slope at x = 0, the centre would be at (0.5 + 0.5) / cos 10°, about 1.02, so
    // the ball starts with a short drop of under 0.2.
    SceneObject& ball = Thing(scene, "ball", {0, 1.2f, 0});
    ball.AddComponent<Rigidbody>();
    auto& recorder = ball.AddComponent<Recorder>();
    scene.Run(240, kFrame);
    EXPECT_LT(ball.transform().position().x, -5);  // it did roll
    EXPECT_EQ(recorder.collisions, Strings{"slope"});
}

TEST(PhysicsContacts, TriggerMovedByCodeFiresOncePerEntry) {
    // The sweeping trigger has no body of its own, or a kinematic one; the post it passes has none.
    for (bool kinematic : {false, true}) {
        Scene scene;
        auto& post = Thing(scene, "post", {0, 0, 0}).AddComponent<Recorder>();
        SceneObject& sweeper = Thing(scene, "sweeper", {-3, 0, 0}, /*trigger=*/true);
        if (kinematic) sweeper.AddComponent<Rigidbody>().isKinematic = true;
        auto& sweeperRecorder = sweeper.AddComponent<Recorder>();

        auto sweep = [&](float from, float to) {
            // Both ends are included: 31 positions, 0.2 apart. With two radii of 0.5, the spheres
            // overlap while |x| is below 1, which spans several frames in a row and must still
            // give one entry.
            for (int i = 0; i <= 30; ++i) {
                sweeper.transform().SetPosition({from + (to - from) * static_cast<float>(i) / 30, 0, 0});
                scene.Step(kFrame);
            }
        };
        sweep(-3, 3);  // through the post, overlapping it for about a third of the frames
        EXPECT_EQ(post.triggers, Strings{"sweeper"}) << kinematic;
        EXPECT_EQ(sweeperRecorder.triggers, Strings{"post"});
        // The first sweep ended at x = 3, clear of the post, so the way back is a new entry and
        // brings the total to two.
        sweep(3, -3);
        EXPECT_EQ(post.triggers, (Strings{"sweeper", "sweeper"}));
        EXPECT_TRUE(post.collisions.empty());
        EXPECT_TRUE(sweeperRecorder.collisions.empty());
    }
}

TEST(PhysicsContacts, SolidCollidersWithoutSimulatedBodiesNeverReportContacts) {
    Scene scene;
    auto& left = Thing(scene, "left", {0, 0, 0}).AddComponent<Recorder>();
    // The centres are 0.8 apart and the radii add up to 1, so the spheres overlap from the start
    // and the silence is not for want of contact.
    SceneObject& right = Thing(scene, "right", {0.8f, 0, 0});
    right.AddComponent<Rigidbody>().isKinematic = true;
    auto& rightRecorder = right.AddComponent<Recorder>();
    scene.Run(10, kFrame);
    EXPECT_TRUE(left.collisions.empty());
    EXPECT_TRUE(rightRecorder.collisions.empty());
}

TEST(PhysicsContacts, ColliderEnabledAgainWhileOverlappingEntersAgain) {
    Scene scene;
    auto& zone = Thing(scene, "zone", {0, 0, 0}, /*trigger=*/true).AddComponent<Recorder>();
    SceneObject& visitor = Thing(scene, "visitor", {0.5f, 0, 0});
    // The visitor overlaps the zone before the first step and never moves: starting inside counts
    // as one entry, and staying adds none.
    scene.Run(5, kFrame);
    EXPECT_EQ(zone.triggers, Strings{"visitor"});
    visitor.GetComponent<SphereCollider>()->SetEnabled(false);
    scene.Run(5, kFrame);
    visitor.GetComponent<SphereCollider>()->SetEnabled(true);
    scene.Run(5, kFrame);
    EXPECT_EQ(zone.triggers, (Strings{"visitor", "visitor"}));
    // Off and on again within one frame counts too.
    visitor.GetComponent<SphereCollider>()->SetEnabled(false);
    // No step runs between the two calls, so comparing the enabled state from step to step would
    // show no change, yet a new entry is expected.
    visitor.GetComponent<SphereCollider>()->SetEnabled(true);
    scene.Run(5, kFrame);
    EXPECT_EQ(zone.triggers, (Strings{"visitor", "visitor", "visitor"}));
}

TEST(PhysicsContacts, TriggerOnABodyIgnoresThatBodysOwnColliders) {
    Scene scene;
    SceneObject& floor = Thing<BoxCollider>(scene, "floor", {0, -0.5f, 0});
    floor.GetComponent<BoxCollider>()->size = {10, 1, 10};
    SceneObject& ball = Thing(scene, "ball", {0, 2, 0});
    ball.AddComponent<Rigidbody>();
    SceneObject& halo = scene.CreateObject("halo", &ball.transform());
    auto& sensor = halo.AddComponent<SphereCollider>();
    sensor.isTrigger = true;
    // A radius of 1 encloses the ball's own sphere of 0.5 all the time, so a missing filter would
    // put "ball" in the list.
    sensor.radius = 1;
    auto& recorder = halo.AddComponent<Recorder>();
    scene.Run(120, kFrame);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // the trigger did not hold the ball up
    EXPECT_EQ(recorder.triggers, Strings{"floor"});
}

// Destroys the other object when told of it: the other object is then told nothing.
struct Destroyer : Component {
    int told = 0;
    void OnTriggerEnter(Collider& other) override {
        ++told;
        // The object goes during the callback, so other must not be used after this call.
        DestroyImmediate(&other.gameObject());
    }
};

TEST(PhysicsContacts, ListenerMayDestroyTheOtherObject) {
    Scene scene;
    auto& destroyer = Thing(scene, "destroyer", {0, 0, 0}, /*trigger=*/true).AddComponent<Destroyer>();
    SceneObject& victim = Thing(scene, "victim", {0.5f, 0, 0});
    auto& victimRecorder = victim.AddComponent<Recorder>();
    // The reference turns false once the component is destroyed, so the test never has to touch
    // victimRecorder afterwards.
    Ref<Recorder> victimAlive(victimRecorder);
    Thing(scene, "bystander", {-0.5f, 0, 0});
    scene.Run(3, kFrame);
    EXPECT_FALSE(victimAlive);
    // A count of two shows that delivery carried on after an object was destroyed in the middle of
    // it.
    EXPECT_EQ(destroyer.told, 2);  // the victim and then the bystander
}

}  // namespace
