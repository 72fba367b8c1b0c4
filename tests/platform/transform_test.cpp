/*
 * Tests placement in the object tree: local values composed through the parents into world values,
 * world values set back through the same chain, and the effect of changing parent or sibling
 * order. The fixture's parent is moved, turned and scaled at once, so a factor left out or applied
 * in the wrong order changes the result. Vectors and rotations are compared with a tolerance,
 * object identity by pointer. The last case reads a world position again after each change higher
 * up, to check that cached poses do not go stale.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"
#include "support/vec_near.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected) {
    return test_support::Within(actual, expected, kTolerance);
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so a
    // limit of 0.9999 lets through rotations up to about 1.6 degrees apart.
    if (std::abs(glm::dot(actual, expected)) >= 1 - kTolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "quaternions (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z
           << ") and (" << expected.w << ", " << expected.x << ", " << expected.y << ", " << expected.z
           << ") differ";
}

std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i).gameObject().name());
    return names;
}

class Transforms : public ::testing::Test {
protected:
    // The quarter turn about Y takes +X to -Z and +Z to +X, and the scale doubles lengths; the
    // expected numbers in the tests below follow from these values.
    Transforms() {
        parent.SetLocalPosition({1, 2, 3});
        parent.SetLocalRotation(EulerDegrees({0, 90, 0}));
        parent.SetLocalScale({2, 2, 2});
    }

    // Initialized in the order declared, before the constructor's body: parent needs the scene and
    // child needs parent. Reordering them would use a member before it exists.
    Scene scene;
    Transform& parent = scene.CreateObject("parent").transform();
    Transform& child = scene.CreateObject("child", &parent).transform();
};

TEST_F(Transforms, WorldValuesComposeTheParentChain) {
    // Step by step, (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved by (1, 2, 3)
    // to (1, 2, 1).
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalRotation(EulerDegrees({90, 0, 0}));
    child.SetLocalScale({1, 3, 1});

    // The parent turns +X onto -Z and doubles it.
    EXPECT_TRUE(Near(child.position(), {1, 2, 1}));
    // The child's turn about X applies first and the parent's about Y after it. The sum equals one
    // EulerDegrees({90, 90, 0}), so that function turns about X before Y.
    EXPECT_TRUE(SameRotation(child.rotation(), EulerDegrees({90, 90, 0})));
    EXPECT_TRUE(Near(child.lossyScale(), {2, 6, 2}));
    EXPECT_TRUE(Near(child.forward(), EulerDegrees({90, 90, 0}) * Vec3(0, 0, 1)));
    // (0, 1, 0) → scaled (0, 3, 0) → turned (0, 0, 3) → in the parent (1, 0, 3) → world (7, 2, 1).
    EXPECT_TRUE(Near(child.TransformPoint({0, 1, 0}), {7, 2, 1}));
}

TEST_F(Transforms, WorldSettersRoundTripThroughARotatedScaledParent) {
    struct Placement {
        Vec3 position;
        Vec3 euler;
    };
    const Placement placements[] = {{{0, 0, 0}, {0, 0, 0}},
                                    {{5, -1, 2}, {10, 20, 30}},
                                    {{-3, 4, 0.5f}, {-80, 170, -45}},
                                    {{1, 2, 3}, {0, 0, 90}}};
    for (const Placement& p : placements) {
        SCOPED_TRACE(::testing::Message()
                     << "position " << p.position.x << ", " << p.position.y << ", " << p.position.z);
        Quat rotation = EulerDegrees(p.euler);
        child.SetPositionAndRotation(p.position, rotation);

        EXPECT_TRUE(Near(child.position(), p.position));
        EXPECT_TRUE(SameRotation(child.rotation(), rotation));
        EXPECT_TRUE(Near(parent.InverseTransformPoint(child.position()), child.localPosition()));
        EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3}));
        EXPECT_TRUE(Near(child.InverseTransformDirection(child.TransformDirection({0, 0, 1})), {0, 0, 1}));
    }
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalPlacement) {
    Transform& mover = scene.CreateObject("mover").transform();
    mover.SetLocalPosition({4, 0, 0});
    mover.SetLocalRotation(EulerDegrees({0, 0, 30}));
    mover.SetLocalScale({4, 4, 4});

    mover.SetParent(&parent);  // world placement stays
    EXPECT_EQ(mover.parent(), &parent);
    EXPECT_TRUE(Near(mover.position(), {4, 0, 0}));
    EXPECT_TRUE(SameRotation(mover.rotation(), EulerDegrees({0, 0, 30})));
    EXPECT_TRUE(Near(mover.lossyScale(), {4, 4, 4}));
    EXPECT_TRUE(Near(mover.localScale(), {2, 2, 2}));

    // By now the local position is (1.5, -1, 1.5): doubled, turned and moved by the parent, it
    // gives (4, 0, 0). Detaching with local values kept therefore makes the object jump from (4,
    // 0, 0) to (1.5, -1, 1.5).
    Vec3 local = mover.localPosition();
    Quat localRotation = mover.localRotation();
    mover.SetParent(nullptr, false);  // local values stay
    EXPECT_EQ(mover.parent(), nullptr);
    EXPECT_TRUE(Near(mover.localPosition(), local));
    EXPECT_TRUE(Near(mover.position(), local));
    EXPECT_TRUE(SameRotation(mover.rotation(), localRotation));
    EXPECT_EQ(scene.roots().back().get(), &mover.gameObject());
}

TEST(TransformsOutsideAScene, ReparentWithinTheTreeButNeverToTheRoot) {
    auto root = SceneObject::Create("root");
    SceneObject& a = root->AddChild(SceneObject::Create("a"));
    SceneObject& b = root->AddChild(SceneObject::Create("b"));
    b.transform().SetLocalPosition({1, 0, 0});

    b.transform().SetParent(&a.transform());
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_EQ(root->transform().Find("a/b"), &b.transform());

    // The call is ignored, not half done: the checks below find the parent, the child count and
    // the position as they were.
    b.transform().SetParent(nullptr);  // nothing would own it as a root
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_EQ(a.transform().childCount(), 1u);
    EXPECT_TRUE(Near(b.transform().position(), {1, 0, 0}));
}

TEST_F(Transforms, SiblingIndexOrdersChildrenAndRoots) {
    scene.CreateObject("b", &parent);
    scene.CreateObject("c", &parent);
    Transform& d = scene.CreateObject("d", &parent).transform();
    EXPECT_THAT(ChildNames(parent), ElementsAre("child", "b", "c", "d"));
    EXPECT_EQ(d.GetSiblingIndex(), 3u);

    // The index is the place after the move: d goes to 1, and b and c shift back by one.
    d.SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(parent), ElementsAre("child", "d", "b", "c"));
    child.SetAsLastSibling();
    EXPECT_THAT(ChildNames(parent), ElementsAre("d", "b", "c", "child"));
    child.SetAsFirstSibling();
    EXPECT_THAT(ChildNames(parent), ElementsAre("child", "d", "b", "c"));
    d.SetSiblingIndex(99);  // past the end means last
    EXPECT_THAT(ChildNames(parent), ElementsAre("child", "b", "c", "d"));

    Transform& root2 = scene.CreateObject("root2").transform();
    EXPECT_EQ(root2.GetSiblingIndex(), 1u);
    root2.SetAsFirstSibling();
    EXPECT_EQ(scene.roots().front().get(), &root2.gameObject());
    EXPECT_EQ(parent.GetSiblingIndex(), 1u);
}

TEST_F(Transforms, FindAndAncestry) {
    Transform& label = scene.CreateObject("label", &child).transform();

    EXPECT_EQ(parent.Find("child/label"), &label);
    EXPECT_EQ(parent.Find("label"), nullptr) << "only direct paths";
    EXPECT_EQ(parent.Find(""), &parent);
    EXPECT_TRUE(label.IsChildOf(parent));
    EXPECT_TRUE(label.IsChildOf(label));
    EXPECT_FALSE(parent.IsChildOf(label));
    EXPECT_EQ(label.root(), &parent);
    EXPECT_EQ(label.gameObject().Path(), "parent/child/label");
}

TEST_F(Transforms, LookAtPointsForwardAtTheTargetKeepingUpUp) {
    const Vec3 targets[] = {{0, 0, 10}, {5, 2, 3}, {-4, -1, 2}, {1, 2, -7}};
    Transform& eye = scene.CreateObject("eye").transform();
    eye.SetPosition({1, 2, 3});
    for (const Vec3& target : targets) {
        SCOPED_TRACE(::testing::Message() << "target " << target.x << ", " << target.y << ", " << target.z);
        eye.LookAt(target);
        EXPECT_TRUE(Near(eye.forward(), glm::normalize(target - eye.position())));
        // A level right axis also fits an eye hanging upside down, so the next check asks that up
        // point upward.
        EXPECT_NEAR(glm::dot(eye.right(), Vec3(0, 1, 0)), 0, kTolerance) << "no roll";
        EXPECT_GT(eye.up().y, 0);
    }

    Quat straightUp = LookRotation({0, 5, 0});
    EXPECT_TRUE(Near(straightUp * Vec3(0, 0, 1), {0, 1, 0})) << "forward along up still looks that way";
    Quat alongX = LookRotation({3, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(Near(alongX * Vec3(0, 0, 1), {1, 0, 0})) << "even when up is along the same axis";
    // A zero vector has no direction and cannot be normalized, so the answer is no turn at all.
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), kIdentity));
    Quat sideways = LookRotation({1, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Near(sideways * Vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(sideways * Vec3(0, 1, 0), {0, 0, 1}));
}

TEST_F(Transforms, RotateInSelfOrWorldAxes) {
    child.SetLocalRotation(EulerDegrees({0, 0, 90}));
    Quat parentRotation = parent.rotation();

    // A turn about a world axis goes on the left of the world rotation, after the existing turns.
    child.Rotate({1, 0, 0}, 90, Space::World);
    EXPECT_TRUE(
        SameRotation(child.rotation(), AngleAxis(90, {1, 0, 0}) * parentRotation * EulerDegrees({0, 0, 90})));

    child.SetLocalRotation(EulerDegrees({0, 0, 90}));
    // A turn about the object's own axis goes on the right of the local rotation, so the parent
    // does not enter into it.
    child.Rotate({1, 0, 0}, 90, Space::Self);
    EXPECT_TRUE(SameRotation(child.localRotation(), EulerDegrees({0, 0, 90}) * AngleAxis(90, {1, 0, 0})));

    Transform& top = scene.CreateObject("top").transform();
    // The object now faces +X, and its own right axis is world -Z. Turning about that axis dips
    // forward to -Y; turning about world X, the direction it faces, leaves forward where it was.
    top.SetRotation(EulerDegrees({0, 90, 0}));
    top.Rotate({1, 0, 0}, 90, Space::Self);
    EXPECT_TRUE(Near(top.forward(), {0, -1, 0}));
    top.SetRotation(EulerDegrees({0, 90, 0}));
    top.Rotate({1, 0, 0}, 90, Space::World);
    EXPECT_TRUE(Near(top.forward(), {1, 0, 0}));
}

TEST_F(Transforms, RotateAroundMovesAndTurnsTheObject) {
    child.SetPosition({3, 0, 0});
    child.SetRotation(kIdentity);

    // The offset from the pivot is (3, 0, 0) - (1, 0, 0) = (2, 0, 0); a quarter turn about Y makes
    // it (0, 0, -2), which added back to the pivot gives (1, 0, -2).
    child.RotateAround({1, 0, 0}, {0, 1, 0}, 90);

    EXPECT_TRUE(Near(child.position(), {1, 0, -2}));
    EXPECT_TRUE(SameRotation(child.rotation(), AngleAxis(90, {0, 1, 0})));
}

TEST_F(Transforms, TranslateInSelfOrWorldAxes) {
    Transform& t = scene.CreateObject("t").transform();
    t.SetRotation(EulerDegrees({0, 90, 0}));

    t.Translate({0, 0, 2});
    EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(t.position(), {2, 0, 2}));

    child.SetPosition({0, 0, 0});
    child.Translate({1, 0, 0}, Space::World);
    EXPECT_TRUE(Near(child.position(), {1, 0, 0})) << "world units, whatever the parent's scale";
}

}  // namespace

namespace {

// World values are cached: every change above a transform, by any route, must reach it, and a
// transform that nothing moved keeps its pose version.
TEST_F(Transforms, CachedWorldPosesFollowEveryChangeAbove) {
    Transform& grandchild = scene.CreateObject("grandchild", &child).transform();
    grandchild.SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(Near(grandchild.position(), {1, 4, 3}));
    const std::uint64_t still = grandchild.poseVersion();
    EXPECT_EQ(grandchild.poseVersion(), still) << "reading does not move anything";
    child.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(grandchild.poseVersion(), still) << "setting the same value moves nothing";

    // One change and where it must leave the grandchild. The steps build on each other, so their
    // order matters: when the child turns, (0, 1, 0) becomes (0, 0, 1), the parent's turn makes
    // that (1, 0, 0), and adding the parent's (5, 2, 3) gives (6, 2, 3).
    struct Step {
        const char* what;
        void (*change)(Transform& parent, Transform& child, Scene& scene);
        Vec3 expected;  // of the grandchild, afterwards
    };
    // clang-format off
    const Step steps[] = {
        {"the parent moves",        [](Transform& p, Transform&, Scene&) { p.SetLocalPosition({5, 2, 3}); },          {5, 4, 3}},
        {"the parent scales",       [](Transform& p, Transform&, Scene&) { p.SetLocalScale({1, 1, 1}); },             {5, 3, 3}},
        {"the child turns",         [](Transform&, Transform& c, Scene&) { c.Rotate({1, 0, 0}, 90, Space::Self); },   {6, 2, 3}},
        {"the parent turns",        [](Transform& p, Transform&, Scene&) { p.SetRotation(kIdentity); },               {5, 2, 4}},
        {"the child changes parent",[](Transform&, Transform& c, Scene&) { c.SetParent(nullptr, false); },            {0, 0, 1}},
        {"the root moves by world", [](Transform&, Transform& c, Scene&) { c.SetPosition({1, 1, 1}); },               {1, 1, 2}},
    };
    // clang-format on
    for (const Step& step : steps) {
        // Read again for each step, so each change has to give a new version on its own.
        const std::uint64_t before = grandchild.poseVersion();
        step.change(parent, child, scene);
        EXPECT_TRUE(Near(grandchild.position(), step.expected)) << step.what;
        EXPECT_NE(grandchild.poseVersion(), before) << step.what;
    }

    // A subtree built outside the scene and added under a parent takes the parent's pose.
    std::unique_ptr<SceneObject> tree = SceneObject::Create("tree");
    tree->transform().SetLocalPosition({0, 0, 1});
    // The pose is read while the tree has no parent, so the check after Add also shows that
    // attaching refreshes a pose already computed.
    EXPECT_TRUE(Near(tree->transform().position(), {0, 0, 1}));
    SceneObject& added = scene.Add(std::move(tree), &child);
    // With the child at (1, 1, 1) and turned a quarter about X, (0, 0, 1) becomes (0, -1, 0) and
    // lands at (1, 0, 1).
    EXPECT_TRUE(Near(added.transform().position(), child.TransformPoint({0, 0, 1})));
    SceneObject& adopted = child.gameObject().AddChild(SceneObject::Create("adopted"));
    EXPECT_TRUE(Near(adopted.transform().position(), child.position()));
}

}  // namespace
