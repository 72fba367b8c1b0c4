/*
 * Exercises small stateless helpers for transforms, layer masks, paths, vectors, angles, object
 * copies and lists against expected values written out by hand or computed beside the call. The
 * transform tests share a fixture that gives each test a fresh scene with one parent and three
 * children, the middle one switched off. Many of the other tests walk a table of cases and attach
 * the input to the failure message, so a new edge case is usually one more row. Rotations and
 * computed positions are compared with a tolerance, while results that should be exact use plain
 * equality.
 */
#include <cmath>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/layer_mask_extensions.h"
#include "foundation/list_extensions.h"
#include "foundation/math_utils.h"
#include "foundation/object_extensions.h"
#include "foundation/path_utility.h"
#include "foundation/template_utils.h"
#include "foundation/transform_extensions.h"
#include "foundation/vector_extensions.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "support/vec_near.h"

using engine::Vec3;
using ::testing::ElementsAre;

namespace {

using test_support::ExpectNear;

// A quaternion and its negation describe the same rotation, so the absolute value of the dot
// product is compared with 1. Both arguments must have unit length. The dot product is the cosine
// of half the angle between them, so a tolerance of 1e-5 lets through a difference of about half a
// degree.
void ExpectSameRotation(const engine::Quat& actual, const engine::Quat& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

class TransformExtensionsTest : public ::testing::Test {
protected:
    // Children get the indices A = 0, B = 1, C = 2, and B is switched off. Tests rely on both the
    // order and the inactive middle child.
    TransformExtensionsTest() {
        for (const char* name : {"A", "B", "C"}) scene.CreateObject(name, &parent.transform());
        parent.transform().GetChild(1).gameObject().SetActive(false);
    }
    // Must be declared before parent, whose initializer calls it; members are initialised in
    // declaration order, and both exist before the constructor body adds the children.
    engine::Scene scene;
    engine::SceneObject& parent = scene.CreateObject("Parent");
};

TEST_F(TransformExtensionsTest, DestroyChildrenImmediatelyLeavesNothingAndListsNothing) {
    EXPECT_TRUE(TransformExtensions::DestroyChildren(parent.transform(), true).empty());
    EXPECT_EQ(parent.transform().childCount(), 0u);

    // The parent is already empty here, so even the deferred mode, which otherwise returns what it
    // scheduled, has nothing to list.
    EXPECT_TRUE(TransformExtensions::DestroyChildren(parent.transform(), false).empty());
}

// Deferred mode walks the children from the last index to the first and includes inactive ones: B
// counts towards the three entries. The objects stay attached until the frame step carries out the
// destruction.
TEST_F(TransformExtensionsTest, DestroyChildrenAtTheEndOfTheFrameListsThemLastFirst) {
    auto scheduled = TransformExtensions::DestroyChildren(parent.transform(), false);
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0]->name(), "C");
    EXPECT_EQ(scheduled[2]->name(), "A");
    EXPECT_EQ(parent.transform().childCount(), 3u);
    scene.Step(1.0f / 60);
    EXPECT_EQ(parent.transform().childCount(), 0u);
    // The entries are handles that test false once their object is gone, so a caller may keep the
    // list across frames but must check an entry before using it.
    EXPECT_FALSE(scheduled[0]);
}

TEST_F(TransformExtensionsTest, ImmediateChildrenLeaveOutInactiveOnesUnlessAsked) {
    auto names = [](const auto& objects) {
        std::vector<std::string> out;
        for (const auto& o : objects) out.push_back(o->name());
        return out;
    };
    auto transformNames = [](const std::vector<engine::Transform*>& transforms) {
        std::vector<std::string> out;
        for (engine::Transform* t : transforms) out.push_back(t->gameObject().name());
        return out;
    };
    // A grandchild under A shows that the search stops at the first level; a recursive search
    // would add a fourth name.
    scene.CreateObject("Grandchild", &parent.transform().GetChild(0));
    // With the parent off, no child is active in the hierarchy. A and C are still returned because
    // only their own flag is read.
    parent.SetActive(false);  // the children's own flags decide, not the hierarchy

    EXPECT_THAT(names(TransformExtensions::GetImmediateChildren(parent.transform(), false)),
                ElementsAre("A", "C"));
    EXPECT_THAT(names(TransformExtensions::GetImmediateChildren(parent.transform(), true)),
                ElementsAre("A", "B", "C"));
    EXPECT_THAT(
        transformNames(TransformExtensions::GetImmediateChildrenAsTransforms(parent.transform(), false)),
        ElementsAre("A", "C"));
}

// World rotation is the parent's rotation times the local one, in that order. A 90 degree turn
// about y and a 45 degree turn about x do not commute, so a swapped product would fail here. The
// inverse must then recover the local rotation.
TEST_F(TransformExtensionsTest, RotationsConvertBetweenLocalAndWorld) {
    parent.transform().SetRotation(engine::EulerDegrees({0, 90, 0}));
    const engine::Quat local = engine::EulerDegrees({45, 0, 0});
    const engine::Quat world = TransformExtensions::TransformRotation(parent.transform(), local);
    ExpectSameRotation(world, parent.transform().rotation() * local);
    ExpectSameRotation(TransformExtensions::InverseTransformRotation(parent.transform(), world), local);
}

TEST_F(TransformExtensionsTest, CollectiveBoundsHoldEveryRendererOfTheActiveTree) {
    // Starts with values no renderer could produce, so the check after the failed call proves that
    // the output is reset to a default box and not left as it was. A, B and C carry no renderer.
    engine::Bounds bounds{{9, 9, 9}, {9, 9, 9}};
    EXPECT_FALSE(TransformExtensions::TryGetCollectiveBounds(parent.transform(), bounds));
    EXPECT_EQ(bounds, engine::Bounds{});

    // A unit sphere reaches 0.5 from its centre along each axis, which gives the expected box: the
    // lowest x is -2 - 0.5 = -2.5 from Left, the highest x is 3 + 0.5 = 3.5 and the highest y is 1
    // + 0.5 = 1.5 from Right. If Hidden counted, the highest x would be 50.5.
    auto addSphere = [&](const char* name, engine::Vec3 at) -> engine::SceneObject& {
        engine::SceneObject& o = scene.CreateObject(name, &parent.transform());
        o.transform().SetPosition(at);
        o.AddComponent<engine::MeshRenderer>();  // a unit sphere
        return o;
    };
    addSphere("Left", {-2, 0, 0});
    addSphere("Right", {3, 1, 0});
    addSphere("Hidden", {50, 0, 0}).SetActive(false);  // inactive: not part of the box

    ASSERT_TRUE(TransformExtensions::TryGetCollectiveBounds(parent.transform(), bounds));
    ExpectNear(bounds.min(), {-2.5f, -0.5f, -0.5f});
    ExpectNear(bounds.max(), {3.5f, 1.5f, 0.5f});
    EXPECT_EQ(TransformExtensions::GetCollectiveBounds(parent.transform()), bounds);
}

// The three flags stand for position, rotation and scale, in that order. The source differs from a
// new object in all three, so a value copied without being asked for would show: after the first
// call the target must still have the identity rotation.
TEST_F(TransformExtensionsTest, CopyValuesCopiesOnlyWhatIsAsked) {
    engine::Transform& source = parent.transform().GetChild(0);
    source.SetPosition({1, 2, 3});
    source.SetRotation(engine::EulerDegrees({0, 0, 90}));
    source.SetLocalScale({2, 2, 2});
    engine::Transform& target = scene.CreateObject("Target").transform();

    TransformExtensions::CopyValues(target, source, true, false, true);
    ExpectNear(target.position(), {1, 2, 3});
    ExpectSameRotation(target.rotation(), engine::kIdentity);
    ExpectNear(target.localScale(), {2, 2, 2});

    TransformExtensions::CopyValues(target, source, false, true, false);
    ExpectSameRotation(target.rotation(), source.rotation());
}

// The layer number wraps at 32, so layer 32 tests bit 0 and layer 33 tests bit 1: mask 0b10
// includes 33 but not 32. Layer 31 is reported as not included even for mask -1, which has every
// bit set, while layer 30 with the same mask is included.
TEST(LayerMaskExtensions, IncludesTestsTheLayersBitModulo32AndNeverReportsLayer31) {
    struct Case {
        std::int32_t mask;
        int layer;
        bool included;
    };
    const Case cases[] = {
        {0b1000, 3, true}, {0b1000, 2, false}, {-1, 31, false},   {-1, 30, true},
        {0b1, 32, true},   {0b10, 33, true},   {0b10, 32, false}, {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerMaskExtensions::Includes(c.mask, c.layer), c.included)
            << c.mask << " layer " << c.layer;
}

// Slash and backslash count equally and may be mixed in one path; whichever comes last decides, so
// both a\b/c and a/b\c give c.
TEST(PathUtility, GetFolderNameIsTheTextAfterTheLastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"Levels/Main", "Main"}, {"a\\b/c", "c"}, {"a/b\\c", "c"}, {"Levels/", ""}, {"Levels", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathUtility::GetFolderName(c.path), c.folder) << c.path;
    EXPECT_THAT(PathUtility::pathSeparators, ElementsAre('/', '\\'));
}

// A project path begins with the name of the root's last folder, and that shared part appears once
// in the result: assets/levels/one.json under /game/project/assets becomes
// /game/project/assets/levels/one.json, without a doubled assets.
TEST(PathUtility, ProjectPathsStartWithTheAssetsFolder) {
    const std::string root = "/game/project/assets";
    EXPECT_EQ(PathUtility::ToAbsolutePath("assets/levels/one.json", root),
              "/game/project/assets/levels/one.json");
    // A trailing slash on the root makes no difference to the result.
    EXPECT_EQ(PathUtility::ToAbsolutePath("assets", root + "/"), "/game/project/assets");
    // These three inputs do not name something inside the assets folder: the first does not begin
    // with it, the second climbs out through the parent step, and the third is already absolute.
    EXPECT_EQ(PathUtility::ToAbsolutePath("levels/one.json", root), "");
    EXPECT_EQ(PathUtility::ToAbsolutePath("assets/../secrets.txt", root), "");
    EXPECT_EQ(PathUtility::ToAbsolutePath("/etc/passwd", root), "");

    EXPECT_EQ(PathUtility::ToProjectRelativePath("/game/project/assets/levels/one.json", root),
              "assets/levels/one.json");
    EXPECT_EQ(PathUtility::ToProjectRelativePath("/game/project/src/main.cpp", root), "");
    // Having a folder called assets somewhere in the path is not enough; the whole root has to
    // match.
    EXPECT_EQ(PathUtility::ToProjectRelativePath("/elsewhere/assets/x.json", root), "");

    // Without a root, the engine's assets root is used.
    const std::string absolute = PathUtility::ToAbsolutePath(
        std::filesystem::path(engine::Assets::Root()).filename().string() + "/x.json");
    // The expected prefix is taken from the configured root instead of being spelled out, so the
    // round trip does not depend on where the assets are kept.
    EXPECT_EQ(PathUtility::ToProjectRelativePath(absolute),
              std::filesystem::path(engine::Assets::Root()).filename().string() + "/x.json");
}

// The component with the largest magnitude wins and keeps its sign: (0.2, -3, 1) snaps to (0, -1,
// 0). Equal magnitudes go to the earlier axis, so (2, -2, 2) gives X and (0, -2, 2) gives Y. The
// zero vector falls to positive X, so callers get a unit vector even then.
TEST(VectorExtensions, SnapVectorPicksTheDominantAxisWithItsSign) {
    struct Case {
        Vec3 vector;
        Vec3 snapped;
        engine::Axis axis;
    };
    const Case cases[] = {
        {{0.2f, -3, 1}, {0, -1, 0}, engine::Axis::Y}, {{0, 0, -0.5f}, {0, 0, -1}, engine::Axis::Z},
        {{2, -2, 2}, {1, 0, 0}, engine::Axis::X},     {{0, -2, 2}, {0, -1, 0}, engine::Axis::Y},
        {{0, 0, 0}, {1, 0, 0}, engine::Axis::X},      {{-5, 1, 1}, {-1, 0, 0}, engine::Axis::X},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vector.x << ", " << c.vector.y << ", " << c.vector.z);
        EXPECT_EQ(VectorExtensions::SnapVector(c.vector), c.snapped);
        EXPECT_EQ(VectorExtensions::AxisFromVector(c.vector), c.axis);
    }
}

TEST(VectorExtensions, PointsAndAxiswiseArithmetic) {
    // A pose is a pair of position and rotation without scale. A point is rotated first and then
    // shifted by the position; the inverse undoes these in the opposite order.
    const VectorExtensions::Pose pose{{1, 0, 0}, engine::EulerDegrees({0, 90, 0})};
    const Vec3 world = VectorExtensions::TransformPoint(pose, {0, 0, 1});
    ExpectNear(world, Vec3(1, 0, 0) + pose.second * Vec3(0, 0, 1));
    ExpectNear(VectorExtensions::InverseTransformPoint(pose, world), {0, 0, 1});

    engine::Scene scene;
    engine::Transform& t = scene.CreateObject("T").transform();
    t.SetPosition({0, 5, 0});
    t.SetLocalScale({2, 2, 2});
    // Scale is applied before translation: x becomes 1 * 2 = 2 and y becomes 0 * 2 + 5 = 5. The
    // way back subtracts the position and then divides by the scale.
    ExpectNear(VectorExtensions::ToWorldPoint({1, 0, 0}, t), {2, 5, 0});
    ExpectNear(VectorExtensions::ToLocalPoint({2, 5, 0}, t), {1, 0, 0});

    // The result is the distance from the start to the value divided by the length of the segment,
    // 3 / 2 = 1.5. It is not clamped to 1, and a value off the line still counts with its full
    // distance, where a projection would give 0.
    EXPECT_FLOAT_EQ(VectorExtensions::InverseLerp({0, 0, 0}, {2, 0, 0}, {0, 3, 0}), 1.5f)
        << "distance, not projection";
    // The offset runs from the first point to the second, 6 - 2 = 4 on y, with the other axes set
    // to zero.
    EXPECT_EQ(VectorExtensions::GetOffsetOnAxis({1, 2, 3}, {4, 6, 8}, engine::Axis::Y), Vec3(0, 4, 0));
    EXPECT_EQ(VectorExtensions::MultiplyAxiswise({1, 2, 3}, {4, 5, -6}), Vec3(4, 10, -18));
}

// The remainder in C++ keeps the sign of the dividend, so -4 % 3 is -1 and needs one more length
// added to become 2. Adding the length to every remainder would overflow a 32-bit int in the row
// with index 2000000000, where the sum is 4000000001.
TEST(MathUtils, WrapIndexAlwaysLandsInsideTheCollection) {
    struct Case {
        int index, length, wrapped;
    };
    const Case cases[] = {{0, 3, 0},
                          {4, 3, 1},
                          {-1, 3, 2},
                          {-4, 3, 2},
                          {2000000000, 2000000001, 2000000000},
                          {-1, 2000000001, 2000000000}};
    for (const Case& c : cases) EXPECT_EQ(MathUtils::WrapIndex(c.index, c.length), c.wrapped) << c.index;
    // An empty collection has no valid index, so a length of zero throws instead of reaching a
    // division by zero.
    EXPECT_THROW(MathUtils::WrapIndex(1, 0), std::invalid_argument);
}

// An angle above 180 loses 360 once and one below -180 gains 360 once; both limits stay as they
// are. 270 becomes -90, but 600 becomes 240 and not -120, so the result lies within -180 to 180
// only for inputs between -540 and 540.
TEST(MathUtils, MapEulerFoldsEachAngleOnce) {
    EXPECT_EQ(MathUtils::MapEuler({270, -270, 180}), Vec3(-90, 90, 180));
    EXPECT_EQ(MathUtils::MapEuler({-180, 600, 10}), Vec3(-180, 240, 10));
}

TEST(SceneObjectUtilities, DuplicateAndInSceneTest) {
    engine::Scene scene;
    engine::SceneObject& original = scene.CreateObject("Original");
    scene.CreateObject("Child", &original.transform());
    original.transform().SetPosition({1, 2, 3});

    // The copy is a separate root object that brings its children and its position along.
    engine::SceneObject* copy = ObjectExtensions::Duplicate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->children().size(), 1u);
    ExpectNear(copy->transform().position(), {1, 2, 3});

    EXPECT_TRUE(TemplateUtils::IsSceneObjectInScene(*copy));
    // An inactive object is reported as not in the scene although it still belongs to it, so the
    // helper cannot be used to test membership alone.
    copy->SetActive(false);
    EXPECT_FALSE(TemplateUtils::IsSceneObjectInScene(*copy));
    // Create is given no scene, so this object exists outside any.
    auto outside = engine::SceneObject::Create("Prototype");
    EXPECT_FALSE(TemplateUtils::IsSceneObjectInScene(*outside));
}

TEST(ListExtensions, ShuffleSwapsEachPositionWithOneDrawnFromTheRest) {
    // r = 0.5 each time over 4 elements: i=0 swaps with 2, i=1 with 2, i=2 with 3, i=3 stays.
    std::vector<int> values = {0, 1, 2, 3};
    // The array goes from 0 1 2 3 to 2 1 0 3, then 2 0 1 3, then 2 0 3 1. The partner index is i
    // plus the whole part of r times the number of elements left, for example 1 + 0.5 * 3 rounded
    // down to 2.
    ListExtensions::Shuffle(values, [] { return 0.5; });
    EXPECT_THAT(values, ElementsAre(2, 0, 3, 1));

    std::vector<int> kept = {0, 1, 2};
    // A draw of 0 picks the current position each time, so every element swaps with itself.
    ListExtensions::Shuffle(kept, [] { return 0.0; });
    EXPECT_THAT(kept, ElementsAre(0, 1, 2));

    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    // Without a supplied source the order is unpredictable, so the test only checks that no value
    // was lost or repeated.
    ListExtensions::Shuffle(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i) << "a permutation";
}

}  // namespace
