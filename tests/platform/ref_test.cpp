/*
 * Checks the handle type Ref against objects that die while handles to them remain. A test takes
 * refs, destroys the target through DestroyImmediate, a unique_ptr or a direct destructor call,
 * and then reads the refs again. Two questions are kept apart throughout: whether a ref still
 * reaches a live object, and which object it names. The fixture gives a test its own scene, while
 * the death tests build theirs inside the statement that must die.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <unordered_set>

#include "platform/check.h"
#include "platform/ref.h"
#include "platform/scene.h"

using namespace engine;

namespace {

struct Base : Component {};
struct Derived : Base {
    int payload = 42;
};

class Refs : public ::testing::Test {
protected:
    Scene scene;
};

TEST_F(Refs, ReadEmptyOnceTheObjectIsDestroyed) {
    SceneObject& o = scene.CreateObject("o");
    Derived& d = o.AddComponent<Derived>();
    Ref<SceneObject> objectRef(o);
    Ref<Derived> componentRef(d);
    ASSERT_TRUE(objectRef);
    EXPECT_EQ(componentRef->payload, 42);
    EXPECT_FALSE(componentRef == nullptr);

    DestroyImmediate(&o);

    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef) << "a component goes with its object";
    EXPECT_EQ(componentRef.get(), nullptr);
    EXPECT_TRUE(componentRef == nullptr);
}

TEST_F(Refs, StayEmptyWhenTheSlotIsReused) {
    // Owned here rather than by the scene, so reset() ends the first object and frees its slot
    // before the second is built.
    auto first = std::make_unique<SceneObject>("first");
    Ref<SceneObject> stale(first.get());
    std::uint32_t slot = first->slot();
    first.reset();

    auto second = std::make_unique<SceneObject>("second");
    ASSERT_EQ(second->slot(), slot) << "the freed slot is handed out again";
    Ref<SceneObject> fresh(second.get());

    // Both refs carry the same slot number, so the slot alone cannot decide whether a ref is still
    // good.
    EXPECT_FALSE(stale);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(stale == fresh);
}

struct SlotTaker : Object {};

TEST_F(Refs, AStaleRefDoesNotEqualANewObjectBuiltAtTheSameAddress) {
    // Placement new into one buffer forces the address to repeat, and makes the explicit
    // destructor calls necessary.
    alignas(SceneObject) unsigned char storage[sizeof(SceneObject)];
    auto* first = new (storage) SceneObject("first");
    Ref<SceneObject> stale(first);
    first->~SceneObject();
    SlotTaker slotTaker;  // takes the freed slot, so the next object gets another one
    auto* second = new (storage) SceneObject("second");

    EXPECT_FALSE(stale == Ref<SceneObject>(second));
    EXPECT_FALSE(stale);
    second->~SceneObject();
}

TEST_F(Refs, CompareByIdentityEvenAfterDestruction) {
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b");
    Ref<SceneObject> a1(a), a2(&a), b1(b);
    EXPECT_TRUE(a1 == a2);
    EXPECT_FALSE(a1 == b1);
    EXPECT_TRUE(Ref<SceneObject>() == nullptr);

    std::unordered_set<Ref<SceneObject>> set{a1, a2, b1};
    EXPECT_EQ(set.size(), 2u);

    DestroyImmediate(&a);
    EXPECT_TRUE(a1 == a2) << "two refs to one destroyed object still name the same object";
    // A destroyed target and no target both equal nullptr, yet they differ from each other.
    EXPECT_FALSE(a1 == Ref<SceneObject>());
    // The hash has to survive destruction too, or the lookup would miss the entry stored while the
    // object lived.
    EXPECT_EQ(set.count(a1), 1u);
}

TEST_F(Refs, ConvertAlongTheClassHierarchy) {
    SceneObject& o = scene.CreateObject("o");
    Derived& d = o.AddComponent<Derived>();
    Base& plain = scene.CreateObject("p").AddComponent<Base>();

    Ref<Base> base = Ref<Derived>(d);
    EXPECT_EQ(base.get(), &d);
    EXPECT_EQ(base.As<Derived>().get(), &d);
    EXPECT_FALSE(Ref<Base>(plain).As<Derived>()) << "the wrong type reads empty";
    Ref<Component> component = base;
    EXPECT_TRUE(component == Ref<Component>(&d));

    // Only the component is destroyed here; its object o stays in the scene.
    DestroyImmediate(&d);
    EXPECT_FALSE(base);
    EXPECT_FALSE(base.As<Derived>());
}

// A checked build (the dev and ci presets) stops on a dead handle with the type's name, and on a
// broken invariant of the scene's tree with what broke.
TEST(RefDeathTest, ADeadHandleStopsACheckedBuild) {
#ifdef ENGINE_CHECKED
    // The statement runs in a child process, and its stderr must match the pattern.
    EXPECT_DEATH(
        {
            Scene scene;
            SceneObject& o = scene.CreateObject("o");
            Ref<Derived> ref(o.AddComponent<Derived>());
            DestroyImmediate(&o);
            std::fprintf(stderr, "%d\n", ref->payload);
        },
        "reached through an empty or destroyed Ref<.*Derived");
    EXPECT_DEATH(
        {
            Scene scene;
            Transform& parent = scene.CreateObject("parent").transform();
            Transform& child = scene.CreateObject("child", &parent).transform();
            parent.SetParent(&child);
        },
        "broken invariant: an object is not parented under itself");
#else
    GTEST_SKIP() << "dead handles and invariants are checked only in checked builds";
#endif
}

}  // namespace
