/*
 * Checks the world-space box a MeshRenderer reports for its mesh, and how a Bounds value grows.
 * The renderer tests build objects in a Scene, set their transforms, attach the renderer and
 * compare the box's centre and size with values worked out by hand. The last test needs no scene
 * and works on plain Bounds values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/bounds.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "support/vec_near.h"

using namespace engine;

namespace {

using test_support::ExpectNear;

// One table row: mesh, rotation in degrees, scale, and the full edge lengths expected of the box,
// not half extents.
struct BoundsCase {
    PrimitiveMesh mesh;
    Vec3 euler;
    Vec3 scale;
    Vec3 size;
};

// With no parent, local rotation and scale are also the world ones, and the centre must stay at
// the object's position. A unit cube turned 45 degrees about Y spans cos 45 + sin 45 = 1.414 on X
// and Z. The capsule is 1 wide and 2 high: tilted 45 degrees, its core segment of length 1 spans
// 0.707 and the round caps add 1, giving 1.707.
TEST(RenderBoundsTest, WorldBoxFollowsRotationAndScale) {
    const float r2 = std::sqrt(2.0f);
    const BoundsCase cases[] = {
        {PrimitiveMesh::Sphere, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
        {PrimitiveMesh::Sphere, {0, 0, 0}, {2, 1, 0.5f}, {2, 1, 0.5f}},
        {PrimitiveMesh::Sphere, {0, 0, 90}, {2, 1, 1}, {1, 2, 1}},
        // A turned ball is still a ball: its box does not grow.
        {PrimitiveMesh::Sphere, {0, 45, 0}, {2, 2, 2}, {2, 2, 2}},
        {PrimitiveMesh::Quad, {0, 0, 0}, {3, 2, 5}, {3, 2, 0}},
        {PrimitiveMesh::Quad, {0, 90, 0}, {2, 1, 1}, {0, 1, 2}},
        {PrimitiveMesh::Quad, {0, 0, 45}, {1, 1, 1}, {r2, r2, 0}},
        {PrimitiveMesh::Cube, {0, 45, 0}, {1, 1, 1}, {r2, 1, r2}},
        {PrimitiveMesh::Cube, {90, 0, 0}, {1, 2, 3}, {1, 3, 2}},
        {PrimitiveMesh::Capsule, {0, 0, 0}, {1, 1, 1}, {1, 2, 1}},
        {PrimitiveMesh::Capsule, {0, 0, 0}, {0.2f, 0.5f, 0.2f}, {0.2f, 1, 0.2f}},
        {PrimitiveMesh::Capsule, {0, 0, 90}, {1, 1, 1}, {2, 1, 1}},
        // Tilted, its caps stay round: the box is the swept ball's, not the turned cylinder's.
        {PrimitiveMesh::Capsule, {0, 0, 45}, {1, 1, 1}, {1 + r2 / 2, 1 + r2 / 2, 1}},
    };
    Scene scene;
    for (const BoundsCase& c : cases) {
        SceneObject& o = scene.CreateObject("Mesh");
        o.transform().SetPosition({1, 2, 3});
        o.transform().SetLocalEulerAngles(c.euler);
        o.transform().SetLocalScale(c.scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = c.mesh;
        const Bounds b = r.bounds();
        ExpectNear(b.center, {1, 2, 3}, 1e-5f, "center");
        ExpectNear(b.size, c.size, 1e-5f, "size");
    }
}

TEST(RenderBoundsTest, ParentsPlaceAndScaleTheBox) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("Board");
    parent.transform().SetPosition({0, 0, 10});
    parent.transform().SetLocalEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({3, 3, 3});
    SceneObject& child = scene.CreateObject("Ball", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    child.transform().SetLocalScale({1, 1, 2});
    auto& r = child.AddComponent<MeshRenderer>();
    const Bounds b = r.bounds();
    // The parent turns local +Z onto world +X.
    ExpectNear(b.center, {3, 0, 10}, 1e-5f, "center");
    // Scales multiply to 3, 3, 6 in local axes; the quarter turn then swaps X and Z, giving 6, 3,
    // 3.
    ExpectNear(b.size, {6, 3, 3}, 1e-5f, "size");
}

TEST(RenderBoundsTest, EncapsulateGrowsFromAPointToHoldEveryBox) {
    Bounds b{{1, 1, 1}, {0, 0, 0}};
    // This box spans 2..4 on X and -1..1 on Y and Z, so the union with the start point is (1, -1,
    // -1) to (4, 1, 1). The point added next moves min X to 0 and max Y to 5.
    b.Encapsulate(Bounds{{3, 0, 0}, {2, 2, 2}});
    b.Encapsulate(Vec3(0, 5, 0));
    ExpectNear(b.min(), {0, -1, -1}, 1e-5f, "min");
    ExpectNear(b.max(), {4, 5, 1}, 1e-5f, "max");
    // Z = 1 lies exactly on the max face, so Contains has to count the faces as inside.
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1, 6, 0}));
}

}  // namespace
