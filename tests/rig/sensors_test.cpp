// Box sensors (plain, shared and advanced) and contact/overlap triggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
#include "rig/sensor.h"
#include "rig/trigger.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Gives a plain and an advanced sensor the same owner and the same parameters object, so a change
// to either reaches both. The tests query by hand and do not step the scene, so a moved, added or
// destroyed object has to show in the very next CheckCollisions.
class SensorTest : public ::testing::Test {
protected:
    SensorTest() {
        parameters = std::make_shared<SensorParameters>();
        // Full extents, not half: the box reaches 2 from its centre along x and 1 along y and z.
        parameters->size = {4, 2, 2};
        sensor.owner = &scene.CreateObject("Owner");
        sensor.parameters = parameters;
        advanced.owner = sensor.owner;
        advanced.parameters = parameters;
    }
    // A bare collider without a Rigidbody is enough to be found by a query. The small radius keeps
    // the ball's position close to what decides whether it is inside.
    SceneObject& Ball(const std::string& name, Vec3 at, int layer = 0) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        o.AddComponent<SphereCollider>().radius = 0.1f;
        return o;
    }
    std::vector<std::string> Names(const std::vector<Collider*>& colliders) const {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject().name());
        return out;
    }

    Scene scene;
    std::shared_ptr<SensorParameters> parameters;
    Sensor sensor;
    AdvancedSensor advanced;
};

using Strings = std::vector<std::string>;

TEST_F(SensorTest, TheBoxFollowsItsOwnersPlacementAndOffset) {
    sensor.owner->transform().SetPosition({10, 0, 0});
    sensor.owner->transform().SetRotation(AngleAxis(90, {0, 1, 0}));
    parameters->center = {1, 0, 0};  // local +x is world -z after the turn
    // The box is now centred on (10, 0, -1), with its long side along z from -3 to 1 and x from 9
    // to 11. That takes in z = -2.5 and leaves out x = 11.5, even with the radius of 0.1.
    Ball("inside", {10, 0, -2.5f});
    Ball("outside", {11.5f, 0, -1});  // would be inside an unturned box
    sensor.CheckCollisions();
    // An assertion that ends the test, because hits[0] has no meaning when the count is zero.
    ASSERT_EQ(sensor.hitCount, 1);
    EXPECT_EQ(sensor.hits[0]->gameObject().name(), "inside");
    EXPECT_LT(glm::distance(sensor.Center(), Vec3(10, 0, -1)), 1e-5f);

    // The offset undoes the owner's turn, so the two balls change places: the one left out before
    // is now the one found.
    parameters->rotationOffset = AngleAxis(-90, {0, 1, 0});  // back along world x
    sensor.CheckCollisions();
    ASSERT_EQ(sensor.hitCount, 1);
    EXPECT_EQ(sensor.hits[0]->gameObject().name(), "outside");
}

TEST_F(SensorTest, ACrowdedBoxReportsTheTenNearestItsCentre) {
    // Twelve balls from -1.9 to 1.4 all lie in the box, two more than hits reports. b6 at -0.1 is
    // closest to the centre, ahead of b7 at 0.2.
    for (int i = 0; i < 12; ++i) Ball("b" + std::to_string(i), {-1.9f + 0.3f * i, 0, 0});
    sensor.CheckCollisions();
    EXPECT_EQ(sensor.hitCount, 10);
    std::vector<std::string> names;
    for (int i = 0; i < sensor.hitCount; ++i) names.push_back(sensor.hits[i]->gameObject().name());
    // b0 at -1.9 and b1 at -1.6 lie farthest from the centre; b11 is at 1.4.
    EXPECT_EQ(std::count(names.begin(), names.end(), "b0"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "b1"), 0);
    EXPECT_EQ(names.front(), "b6");  // nearest the centre first
    // The same set, in the same order, query after query.
    for (int q = 0; q < 3; ++q) {
        sensor.CheckCollisions();
        for (int i = 0; i < sensor.hitCount; ++i) EXPECT_EQ(sensor.hits[i]->gameObject().name(), names[i]);
    }
}

TEST_F(SensorTest, LayersAndMissingPartsLimitWhatIsFound) {
    Ball("zero", {0, 0, 0}, 0);
    Ball("three", {0.5f, 0, 0}, 3);
    // The mask has one bit per layer, so this admits layer 3 and shuts out the ball on layer 0,
    // although that one sits right at the centre.
    parameters->layerMask = 1 << 3;
    sensor.CheckCollisions();
    ASSERT_EQ(sensor.hitCount, 1);
    EXPECT_EQ(sensor.hits[0]->gameObject().name(), "three");

    Sensor lost;  // neither owner nor parameters: a query finds nothing rather than crash
    EXPECT_TRUE(lost.noOwner());
    EXPECT_TRUE(lost.noParameters());
    lost.CheckCollisions();
    EXPECT_EQ(lost.hitCount, 0);
    lost.owner = sensor.owner;
    // An owner alone is not enough: without parameters there is no box to query, and the count
    // stays zero.
    lost.CheckCollisions();
    EXPECT_EQ(lost.hitCount, 0);

    ScriptableSensor shared;
    shared.owner = sensor.owner;
    shared.parameters = parameters;
    shared.CheckCollisions();
    // Same owner, parameters and mask as the plain sensor, so the same single ball is found.
    EXPECT_EQ(shared.hitCount, 1);
}

TEST_F(SensorTest, AnAdvancedSensorReportsEnterOnceNothingWhileInsideAndExitOnce) {
    // Gathers the event calls of the whole test, whereas entered and exited describe just the
    // latest query.
    Strings log;
    advanced.ColliderEnteredEvent.Add([&](Collider* c) { log.push_back("enter " + c->gameObject().name()); });
    advanced.ColliderExitedEvent.Add([&](Collider* c) { log.push_back("exit " + c->gameObject().name()); });
    SceneObject& a = Ball("a", {0, 0, 0});
    advanced.CheckCollisions();
    EXPECT_EQ(Names(advanced.entered), Strings{"a"});
    SceneObject& b = Ball("b", {1, 0, 0});
    advanced.CheckCollisions();
    EXPECT_EQ(Names(advanced.entered), Strings{"b"});
    EXPECT_TRUE(advanced.exited.empty());
    // Five units out is well past the box's reach of 2, so the ball has left by the next query.
    a.transform().SetPosition({5, 0, 0});
    advanced.CheckCollisions();
    EXPECT_EQ(Names(advanced.exited), Strings{"a"});
    // Nothing has moved since the last query, so this one must add no event and the log stays at
    // three entries.
    advanced.CheckCollisions();
    EXPECT_EQ(log, (Strings{"enter a", "enter b", "exit a"}));

    // Destroyed while inside: dropped quietly, never handed out as an exit.
    scene.DestroyImmediate(b);
    // The previous query still counted b as inside. Reporting it as an exit would hand the
    // listener above a destroyed collider to read a name from.
    advanced.CheckCollisions();
    EXPECT_TRUE(advanced.exited.empty());
    EXPECT_TRUE(advanced.lastFrameHits.empty());
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(SensorTest, AnAdvancedSensorFollowsEveryColliderOfACrowdedBox) {
    int enters = 0, exits = 0;
    advanced.ColliderEnteredEvent.Add([&](Collider*) { ++enters; });
    advanced.ColliderExitedEvent.Add([&](Collider*) { ++exits; });
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 12; ++i) balls.push_back(&Ball("b" + std::to_string(i), {-1.9f + 0.3f * i, 0, 0}));
    advanced.CheckCollisions();
    // The limit of ten applies to hits. Enter and exit are worked out from everything in the box,
    // hence twelve.
    EXPECT_EQ(enters, 12);
    EXPECT_EQ(advanced.hitCount, 10);
    // Moving the crowd about inside the box changes who is nearest, not who is inside.
    for (SceneObject* b : balls) b->transform().Translate({0.05f, 0, 0});
    // The row now runs from -1.85 to 1.45, still within 2 of the centre, so no ball has crossed
    // the boundary.
    advanced.CheckCollisions();
    EXPECT_EQ(enters, 12);
    EXPECT_EQ(exits, 0);
}

// Records each callback as "self<-other", with "none" for a null collider. The fixture holds it as
// a plain member and calls On directly, without attaching it to an object.
struct Fired : Component {
    std::vector<std::string> by;
    void On(SceneObject* self, Collider* other) {
        by.push_back(self->name() + "<-" + (other ? other->gameObject().name() : std::string("none")));
    }
};

class TriggerTest : public ::testing::Test {
protected:
    // A trigger on a floor and a ball dropped onto it (or through it, as a volume).
    Trigger& Floor(ReactTo reactTo, bool volume) {
        SceneObject& floor = scene.CreateObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        auto& box = floor.AddComponent<BoxCollider>();
        box.size = {10, 1, 10};
        // A volume lets the ball pass and reports overlaps; a solid box stops it and reports
        // contacts.
        box.isTrigger = volume;
        Trigger& t = floor.AddComponent<Trigger>();
        t.type = reactTo;
        t.TriggeredCallback.listeners().Add([this](SceneObject* s, Collider* c) { fired.On(s, c); });
        return t;
    }
    // The floor's top is at y = 0, so a ball of radius 0.25 released at 1 falls 0.75. At ordinary
    // gravity that takes about 0.4 s, and the 60 steps the tests run cover a full second.
    // Different x values keep several balls from touching each other.
    void Drop(const std::string& name, float x, int layer) {
        SceneObject& ball = scene.CreateObject(name);
        ball.SetLayer(layer);
        ball.transform().SetPosition({x, 1, 0});
        ball.AddComponent<SphereCollider>().radius = 0.25f;
        ball.AddComponent<Rigidbody>();
    }
    Scene scene;
    Fired fired;
};

TEST_F(TriggerTest, AOneTimeTriggerIsSpentOnlyByAnAcceptedLayer) {
    Trigger& t = Floor(ReactTo::Contact, false);
    t.oneTime = true;
    t.layerMask = 1 << 4;
    // Layer 2 is not in the mask, so this ball must land without firing and without using up the
    // single shot.
    Drop("stranger", -2, 2);
    scene.Run(60, kFrame);
    EXPECT_TRUE(fired.by.empty());
    EXPECT_FALSE(t.activated());
    Drop("friend", 0, 4);
    // Both balls pass the mask and land during the same run, yet one call in total is recorded.
    Drop("second friend", 2, 4);
    scene.Run(60, kFrame);
    EXPECT_EQ(fired.by.size(), 1u);
    EXPECT_TRUE(t.activated());
}

TEST_F(TriggerTest, EachKindListensToItsOwnNotification) {
    // clang-format off
    const struct { ReactTo reactTo; bool volume; bool fires; } cases[] = {
        {ReactTo::Contact, false, true},
        {ReactTo::Overlap, false, false},  // solid contacts are not overlaps
        {ReactTo::Overlap, true,  true},
        {ReactTo::Contact, true,  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The cases share the same expectations, so the trace tells which one failed.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.reactTo)) + (c.volume ? " volume" : " solid"));
        // The recorder lasts for the whole test, so entries from an earlier case would otherwise
        // count for this one.
        fired.by.clear();
        Trigger& t = Floor(c.reactTo, c.volume);
        Drop("ball", 0, 0);
        scene.Run(60, kFrame);
        EXPECT_EQ(!fired.by.empty(), c.fires);
        // Floor and ball go before the next case, which creates its own at the same places;
        // leftovers would collide with them or fire again.
        scene.DestroyImmediate(t.gameObject());
        scene.DestroyImmediate(*scene.FindObject("ball"));
    }
}

TEST_F(TriggerTest, TheTestActionCallsBackWithoutACollider) {
    Trigger& t = Floor(ReactTo::Contact, false);
    t.oneTime = true;
    // An empty mask admits no layer, so the recorded call shows that the test action bypasses the
    // layer check. No step is run, and the "none" comes from the null collider it passes.
    t.layerMask = 0;
    t.TestCallback();
    EXPECT_EQ(fired.by, (std::vector<std::string>{"floor<-none"}));
}

}  // namespace
