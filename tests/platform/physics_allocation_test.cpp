// Queries run every frame of a shot and must not allocate; Bullet's own heap goes through the
// program's operator new too, so the count below covers it.
#include "support/counting_allocator.h"

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"

using namespace engine;

namespace {

TEST(PhysicsAllocation, QueriesAllocateNothingOnceWarm) {
    Scene scene;
    // A board of 26 balls on layer 8, and the player's ball on layer 9, as in a level.
    for (int column = 0; column < 6; ++column)
        for (int row = 0; row < 5 && column * 5 + row < 26; ++row) {
            SceneObject& ball = scene.CreateObject("ball");
            ball.SetLayer(8);
            ball.transform().SetPosition({0, static_cast<float>(row), static_cast<float>(column + 2)});
            ball.AddComponent<SphereCollider>();
        }
    SceneObject& player = scene.CreateObject("player");
    player.SetLayer(9);
    player.AddComponent<SphereCollider>();
    scene.Step(1.0f / 60);

    RaycastHit hits[5];
    Collider* found[10];
    RaycastHit hit;
    auto queries = [&](float z) {
        player.transform().SetPosition({0, 1, z});
        player.transform().SetLocalScale({0.7f, 0.7f, 1.3f});  // stretched in flight: the shape resizes
        int n = Physics::SphereCastNonAlloc({0, 1, z - 0.5f}, 0.4f, {0, 0, 1}, hits, 5, 0.5f, 1u << 8,
                                            QueryTriggers::Collide);
        n += Physics::OverlapSphereNonAlloc({0, 1, z}, 1.2f, found, 5, 1u << 8, QueryTriggers::Collide);
        n += Physics::OverlapBoxNonAlloc({0, 2, 4}, {0.5f, 2, 2}, AngleAxis(30, Vec3(1, 0, 0)), found, 10);
        n += Physics::Raycast({0, 1, z}, {0, 0, 1}, hit, 10, 1u << 8) ? 1 : 0;
        player.transform().SetLocalScale({1, 1, 1});
        return n;
    };
    for (float z = 0; z < 2; z += 0.1f) queries(z);  // warm-up: first-time growth of Bullet's arrays

    test_support::AllocationWatch watch;
    int results = 0;
    for (int i = 0; i < 200; ++i) results += queries(static_cast<float>(i % 20) * 0.1f);
    EXPECT_EQ(watch.count(), 0u);
    EXPECT_GT(results, 200 * 2);  // the queries did find the board
}

// A ragdoll's limbs keep meeting and parting; each meeting makes Bullet set up the pair (and a
// body's compound shape adds caches of its own). Once the same meetings have happened before,
// they reuse what the earlier ones gave back.
TEST(PhysicsAllocation, BodiesThatMeetAndPartAgainAllocateNothingOnceWarm) {
    Scene scene;
    SceneObject& floor = scene.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {10, 1, 10};
    auto addBody = [&](const char* name) -> SceneObject& {
        SceneObject& o = scene.CreateObject(name);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.1f;
        capsule.height = 0.5f;
        capsule.center = {0, 0.2f, 0};  // off the object's origin, like a limb's
        o.AddComponent<Rigidbody>();
        return o;
    };
    SceneObject& lower = addBody("lower");
    SceneObject& upper = addBody("upper");
    // Both dropped, the upper one onto the lower one; a second later they start over.
    auto drop = [&] {
        lower.transform().SetPositionAndRotation({0, 0.6f, 0}, AngleAxis(90, Vec3(0, 0, 1)));
        upper.transform().SetPositionAndRotation({0.05f, 1.4f, 0}, AngleAxis(80, Vec3(1, 0, 0)));
        for (SceneObject* o : {&lower, &upper}) o->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
        for (int frame = 0; frame < 60; ++frame) scene.Step(1.0f / 60);
    };
    drop();
    drop();
    test_support::AllocationWatch watch;
    for (int i = 0; i < 5; ++i) drop();
    EXPECT_EQ(watch.count(), 0u);
    EXPECT_LT(upper.transform().position().y, 0.5f) << "the upper body fell";
}

}  // namespace
