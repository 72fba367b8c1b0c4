/*
 * Checks the sphere casts, rays and overlap tests of Physics against small scenes of spheres and
 * boxes. The queries take no scene argument, so each test keeps a Scene alive and they find the
 * colliders in it. They write into a caller's array and return how many entries they filled, and
 * small helpers turn those entries into lists of names to compare. Nearly all queries run without
 * stepping the scene, because changes to transforms, shapes and enabled states have to show at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

// Returns the collider rather than the object, so callers can disable it, scale it or move its
// centre. The radius stays at its default of 0.5, on which the distances below rest: a ball at z =
// 3 begins at z = 2.5.
SphereCollider& Ball(Scene& scene, const std::string& name, Vec3 at, int layer = 0, bool trigger = false) {
    SceneObject& object = scene.CreateObject(name);
    object.transform().SetPosition(at);
    object.SetLayer(layer);
    auto& collider = object.AddComponent<SphereCollider>();
    collider.isTrigger = trigger;
    return collider;
}

// Reads only the first count entries, since the rest of the buffer was not filled, and keeps the
// order in which the query gave them.
std::vector<std::string> Names(Collider* const* found, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(found[i]->gameObject().name());
    return names;
}

// Casts along +z. The capacity is both the size of the buffer and the most hits that can come
// back, so a small value tests what is dropped. The order of hits is left as returned because it
// is part of what is tested.
std::vector<std::string> Cast(Vec3 origin, float radius, float maxDistance,
                              std::uint32_t mask = Physics::kAllLayers,
                              QueryTriggers triggers = QueryTriggers::Collide, int capacity = 5) {
    std::vector<RaycastHit> hits(static_cast<std::size_t>(capacity));
    int n = Physics::SphereCastNonAlloc(origin, radius, Vec3(0, 0, 1), hits.data(), capacity, maxDistance,
                                        mask, triggers);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(hits[static_cast<std::size_t>(i)].collider->gameObject().name());
    return names;
}

// Overlaps come in the engine's order; sorted here.
std::vector<std::string> Overlap(Vec3 center, float radius, QueryTriggers triggers = QueryTriggers::Collide) {
    // Eight slots are more than the colliders in any scene that uses this helper, at most five, so
    // nothing is cut off.
    Collider* found[8];
    Strings names =
        Names(found, Physics::OverlapSphereNonAlloc(center, radius, found, 8, Physics::kAllLayers, triggers));
    std::sort(names.begin(), names.end());
    return names;
}

// A row of balls along +z, made far-first so that creation order is not distance order.
struct Row : ::testing::Test {
    Scene scene;
    void SetUp() override {
        // A cast sphere of radius 0.25 meets a ball 0.75 before its centre. For a cast of length 8
        // from the origin, "far" is met at 6.25 and "beyond" only at 8.75, out of reach. "aside"
        // is 2 off the axis, more than 0.75, so casts along the row miss it.
        Ball(scene, "beyond", {0, 0, 9.5f});
        Ball(scene, "far", {0, 0, 7}, 2);
        Ball(scene, "aside", {2, 0, 5});
        Ball(scene, "mid", {0, 0, 5}, 1, /*trigger=*/true);
        Ball(scene, "near", {0, 0, 3});
    }
};

TEST_F(Row, SphereCastReportsHitsClosestFirstFilteredByLayerAndTriggers) {
    struct Case {
        std::uint32_t mask;
        QueryTriggers triggers;
        Strings expected;
    };
    // Bit n of the mask selects layer n. Bits 1 and 2 together leave out "near" on layer 0, and a
    // mask of 0 selects nothing. Ignoring triggers drops "mid" whatever its layer.
    const Case cases[] = {
        {Physics::kAllLayers, QueryTriggers::Collide, {"near", "mid", "far"}},
        {Physics::kAllLayers, QueryTriggers::Ignore, {"near", "far"}},
        {(1u << 1) | (1u << 2), QueryTriggers::Collide, {"mid", "far"}},
        {1u << 2, QueryTriggers::Collide, {"far"}},
        {0, QueryTriggers::Collide, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cast({0, 0, 0}, 0.25f, 8, c.mask, c.triggers), c.expected) << "mask " << c.mask;
}

TEST(PhysicsQueries, SphereCastSortsHitsWhateverOrderTheyWereMadeIn) {
    const char* names[] = {"a", "b", "c", "d"};
    // Starts sorted because next_permutation stops after the last order in sequence; from here the
    // loop covers all 24.
    int order[] = {0, 1, 2, 3};
    do {
        // A new scene for each order, so balls from the round before cannot appear in the hits.
        Scene scene;
        for (int i : order)
            Ball(scene, names[i], {0.1f * static_cast<float>(i), 0, 3 + 2.0f * static_cast<float>(i)});
        EXPECT_EQ(Cast({0, 0, 0}, 0.25f, 20), (Strings{"a", "b", "c", "d"}));
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST_F(Row, SphereCastHitTellsWhereAndHowFar) {
    RaycastHit hits[5];
    // The direction has length 2 on purpose. The distance limit of 4 must still be in world units:
    // "near" is met at 2.25 and "mid" at 4.25, just too far. Scaled by the direction, the reach
    // would be 8 and more balls would be hit.
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {0, 0, 2}, hits, 5, 4), 1);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "near");
    // The distance is how far the centre of the cast sphere travels, 2.25, not how far away the
    // contact point is, which lies at z = 2.5.
    EXPECT_NEAR(hits[0].distance, 3 - 0.5f - 0.25f, 1e-3f);
    EXPECT_NEAR(glm::distance(hits[0].point, Vec3(0, 0, 2.5f)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(hits[0].normal, Vec3(0, 0, -1)), 0, 1e-3f);
}

TEST(PhysicsQueries, ColliderOverlappingAtTheStartCountsAtDistanceZero) {
    Scene scene;
    Ball(scene, "ball", {0, 0, 0});
    SceneObject& box = scene.CreateObject("box");
    box.transform().SetPosition({0, 0, 10});
    box.AddComponent<BoxCollider>().size = {2, 2, 2};
    Ball(scene, "after", {0, 0, 14});
    // From the centre, from near the surface, and with only the cast sphere reaching in.
    for (float z : {0.0f, 0.4f, 0.6f, 10.0f, 10.9f, 11.1f}) {
        RaycastHit hits[5];
        ASSERT_GE(Physics::SphereCastNonAlloc({0, 0, z}, 0.25f, {0, 0, 1}, hits, 5, 2), 1) << z;
        EXPECT_EQ(hits[0].collider->gameObject().name(), z < 5 ? "ball" : "box") << z;
        EXPECT_EQ(hits[0].distance, 0) << z;
    }
    // A cast that goes nowhere (the shot did not move this frame) reports what it starts in, only.
    RaycastHit hits[5];
    // A zero direction cannot be normalised, and the distance of 100 must not stand in for it:
    // "after", further along z, stays unreported.
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 9.5f}, 0.25f, {0, 0, 0}, hits, 5, 100), 1);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "box");
    // At z = 5 the sphere touches neither the ball nor the box, so standing still finds nothing.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 5}, 0.25f, {0, 0, 0}, hits, 5, 100), 0);
}

TEST_F(Row, FullBufferKeepsTheClosestHits) {
    // Four balls lie on this path and the closest were made last, so keeping the first hits found
    // instead of the nearest would fail here.
    EXPECT_EQ(Cast({0, 0, 0}, 0.25f, 20, Physics::kAllLayers, QueryTriggers::Collide, 2),
              (Strings{"near", "mid"}));
    EXPECT_EQ(Cast({0, 0, 0}, 0.25f, 20, Physics::kAllLayers, QueryTriggers::Collide, 1), (Strings{"near"}));
    Collider* one[1];
    // All five balls are within the radius, so the result is the number of entries written, not
    // the number of colliders that matched.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 10, one, 1), 1);
}

TEST(PhysicsQueries, OverlapSphereFindsWhatItTouches) {
    Scene scene;
    Ball(scene, "inside", {0, 0, 0});
    Ball(scene, "touching", {1.5f, 0, 0}, 0, /*trigger=*/true);
    Ball(scene, "apart", {3, 0, 0});
    // "touching" has its centre outside the query sphere but begins at x = 1, inside the radius of
    // 1.2. "apart" begins at 2.5.
    EXPECT_EQ(Overlap({0, 0, 0}, 1.2f), (Strings{"inside", "touching"}));
    EXPECT_EQ(Overlap({0, 0, 0}, 1.2f, QueryTriggers::Ignore), (Strings{"inside"}));
    EXPECT_EQ(Overlap({0, 5, 0}, 1), Strings{});
}

TEST(PhysicsQueries, OverlapBoxFollowsItsOrientation) {
    Scene scene;
    Ball(scene, "onX", {2, 0, 0});
    Ball(scene, "onDiagonal", {1.2f, 1.2f, 0});
    Collider* found[4];
    // These are half extents: the box is 4 long and 0.4 thick. Unrotated, it passes "onDiagonal"
    // at a distance of 1, more than the ball's radius. Turned by 45 degrees it contains that
    // ball's centre, 1.7 along its length, and passes "onX" by about 1.2.
    Vec3 half(2, 0.2f, 0.2f);
    EXPECT_EQ(Names(found, Physics::OverlapBoxNonAlloc({0, 0, 0}, half, kIdentity, found, 4)),
              (Strings{"onX"}));
    Quat diagonal = AngleAxis(45, Vec3(0, 0, 1));
    EXPECT_EQ(Names(found, Physics::OverlapBoxNonAlloc({0, 0, 0}, half, diagonal, found, 4)),
              (Strings{"onDiagonal"}));
}

TEST(PhysicsQueries, WorldScaleScalesTheShape) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    // The scale sits on the parent, so the box reaches y = 2 only if the query uses the world
    // scale and not the pillar's own.
    parent.transform().SetLocalScale({1, 4, 1});
    SceneObject& pillar = scene.CreateObject("pillar", &parent.transform());
    pillar.AddComponent<BoxCollider>();
    Ball(scene, "big", {5, 0, 0}).transform().SetLocalScale({1, 3, 1});

    EXPECT_EQ(Overlap({0, 1.9f, 0}, 0.05f), (Strings{"pillar"}));  // the unscaled box would end at 0.5
    EXPECT_EQ(Overlap({5, 0, 1.4f}, 0.05f), (Strings{"big"}));     // a sphere grows by its largest axis
    // Undoing the parent's scale must shrink the box for the very next query, with no step in
    // between.
    parent.transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(Overlap({0, 1.9f, 0}, 0.05f), Strings{});
}

TEST(PhysicsQueries, TransformsMovedByCodeAreSeenAtOnce) {
    Scene scene;
    SceneObject& holder = scene.CreateObject("holder");
    SceneObject& child = scene.CreateObject("child", &holder.transform());
    child.AddComponent<SphereCollider>();
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), (Strings{"child"}));
    child.transform().SetLocalPosition({0, 0, 4});
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), Strings{});
    EXPECT_EQ(Overlap({0, 0, 4}, 0.1f), (Strings{"child"}));
    holder.transform().SetPosition({10, 0, 0});  // moving the parent carries the collider along
    EXPECT_EQ(Overlap({0, 0, 4}, 0.1f), Strings{});
    // The child keeps its local z of 4 under the moved holder, so it is now at (10, 0, 4). The
    // cast must see the move just as the overlaps do.
    EXPECT_EQ(Cast({10, 0, 0}, 0.1f, 10), (Strings{"child"}));
}

TEST(PhysicsQueries, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    Scene scene;
    SphereCollider& disabled = Ball(scene, "disabled", {0, 0, 0});
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent.transform());
    child.AddComponent<SphereCollider>();
    SceneObject& destroyedNow = Ball(scene, "destroyedNow", {0, 0, 0}).gameObject();
    SceneObject& destroyedLater = Ball(scene, "destroyedLater", {0, 0, 0}).gameObject();
    SphereCollider& componentOnly = Ball(scene, "componentOnly", {0, 0, 0});
    // Confirms that all five are found first, so the empty result further down comes from the
    // removals and not from a misplaced query.
    ASSERT_EQ(Overlap({0, 0, 0}, 0.1f).size(), 5u);

    disabled.SetEnabled(false);
    // Only the parent is switched off; the child's collider must drop out with it.
    parent.SetActive(false);
    DestroyImmediate(&destroyedNow);
    Destroy(&destroyedLater);
    // Removes just the collider. Its object stays in the scene but has no shape left to find.
    Destroy(&componentOnly);
    // Gives the two Destroy calls a frame to take effect before the result is checked.
    scene.Step(1.0f / 60);
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), Strings{});

    disabled.SetEnabled(true);
    parent.SetActive(true);
    // The two that were only switched off return, and the three destroyed ones do not.
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), (Strings{"child", "disabled"}));
}

TEST(PhysicsQueries, PartsOfABodyAreFoundAsThemselves) {
    Scene scene;
    SceneObject& hips = scene.CreateObject("hips");
    auto& body = hips.AddComponent<Rigidbody>();
    body.isKinematic = true;
    hips.AddComponent<BoxCollider>();
    SceneObject& hand = scene.CreateObject("hand", &hips.transform());
    hand.SetLayer(3);
    hand.transform().SetLocalPosition({0, 0, 3});
    auto& handCollider = hand.AddComponent<SphereCollider>();

    Collider* found[4];
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 3}, 0.1f, found, 4, 1u << 3), 1);
    EXPECT_EQ(found[0], &handCollider);
    // The hand has no Rigidbody of its own, so its collider belongs to the one on its parent.
    EXPECT_EQ(found[0]->attachedRigidbody(), &body);
    // Filtering uses the layer of the hand, 3, and not layer 0 of the object that carries the
    // body. The box on the hips ends at z = 0.5, so it cannot answer here either.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 3}, 0.1f, found, 4, 1u << 0), 0);
    EXPECT_EQ(Cast({0, 0, 0.3f}, 0.1f, 5),
              (Strings{"hips", "hand"}));  // from inside the box, then on to the hand
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit, 20));
    EXPECT_EQ(hit.collider, &handCollider);
    // The ray comes from z = 10 and the hand's surface faces it at 3 + 0.5, which leaves 6.5. The
    // hips lie behind the hand.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    hips.transform().SetPosition({0, 5, 0});  // a kinematic body carries its parts along
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 3}, 0.1f, found, 4, 1u << 3), 1);
}

TEST(PhysicsQueries, RaycastFindsTheFirstSelectedCollider) {
    Scene scene;
    Ball(scene, "trigger", {0, 0, 2}, 0, /*trigger=*/true);
    Ball(scene, "wall", {0, 0, 4}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject().name(), "trigger");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, Physics::kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 0, -1)), 0, 1e-3f);
    // The wall begins at 3.5, beyond the reach of 3, and the nearer trigger is on layer 0, which
    // this mask leaves out.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3, 1u << 1));
}

}  // namespace

namespace {

// Queries see colliders where the scene has them now, however they got there: moved through a
// parent, by a new centre, or not at all since the last query.
TEST(PhysicsQueriesFollowTheScene, AColliderIsFoundWhereverItsObjectWasMoved) {
    Scene scene;
    SceneObject& holder = scene.CreateObject("holder");
    SphereCollider& ball = Ball(scene, "ball", {0, 0, 0});
    ball.transform().SetParent(&holder.transform());
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), Strings{"ball"});
    EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), Strings{"ball"}) << "nothing moved";

    holder.transform().SetLocalPosition({0, 3, 0});
    EXPECT_TRUE(Overlap({0, 0, 0}, 0.1f).empty());
    EXPECT_EQ(Overlap({0, 3, 0}, 0.1f), Strings{"ball"});

    // The object itself does not move here. The offset adds to the holder's position, which puts
    // the sphere at (0, 3, 2).
    ball.center = {0, 0, 2};
    EXPECT_TRUE(Overlap({0, 3, 0}, 0.1f).empty());
    EXPECT_EQ(Overlap({0, 3, 2}, 0.1f), Strings{"ball"});

    // Passing false keeps the local position, zero, instead of the world one. The object drops
    // back to the origin, and with its centre offset the sphere is at (0, 0, 2), no longer at (0,
    // 3, 2).
    ball.transform().SetParent(nullptr, false);
    EXPECT_EQ(Overlap({0, 0, 2}, 0.1f), Strings{"ball"});
}

}  // namespace
