/*
 * Checks how copies of a template are handed out, switched off on release and reused, first
 * through a single pool and then through the manager component that keeps a pool per template and
 * can release after a delay. A request yields the element together with a flag telling whether it
 * was newly created, and the tests use that flag to see if a released copy was waiting. Time moves
 * only when a test steps the scene, so delays are counted in whole frames.
 */
#include <memory>

#include <gtest/gtest.h>

#include "foundation/scene_object_pool.h"
#include "foundation/scene_object_pools_manager.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "support/vec_near.h"

namespace {

using test_support::ExpectNear;

constexpr float kFrame = 0.25f;  // exact in binary, so game times add up exactly

class Bubble : public engine::Component {};

// The prototype is created outside any scene and handed over to the template; pools instantiate
// copies of it and do not hand out the prototype itself.
std::shared_ptr<engine::Template> MakeTemplate(const char* name) {
    return std::make_shared<engine::Template>(engine::SceneObject::Create(name));
}

class PoolTest : public ::testing::Test {
protected:
    // The pools are never given this scene, yet their copies are expected to appear in it as root
    // objects.
    engine::Scene scene;
    std::shared_ptr<engine::Template> coin = MakeTemplate("Coin");
};

TEST_F(PoolTest, FirstRequestInstantiatesAndAReleasedCopyIsHandedOutAgain) {
    SceneObjectPool<> pool(coin, false);
    auto [first, created] = pool.GetElement();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->name(), "Coin");
    EXPECT_EQ(first->scene(), &scene);
    EXPECT_EQ(first->parent(), nullptr);

    pool.DeactivateElement(*first);
    EXPECT_FALSE(first->activeSelf());

    auto [again, createdAgain] = pool.GetElement();
    EXPECT_EQ(again, first);
    EXPECT_FALSE(createdAgain);
    EXPECT_TRUE(again->activeSelf());
}

// The third request finds the queue empty, since a and b are both out again, and therefore creates
// a new copy.
TEST_F(PoolTest, ReleasedCopiesComeBackFirstInFirstOut) {
    SceneObjectPool<> pool(coin, false);
    engine::SceneObject* a = pool.GetElement().first;
    engine::SceneObject* b = pool.GetElement().first;
    ASSERT_NE(a, b);
    pool.DeactivateElement(*a);
    pool.DeactivateElement(*b);
    EXPECT_EQ(pool.GetElement().first, a);
    EXPECT_EQ(pool.GetElement().first, b);
    EXPECT_TRUE(pool.GetElement().second) << "nothing is left to reuse";
}

TEST_F(PoolTest, ReleasingTwiceOrReleasingAStrangerChangesNothing) {
    SceneObjectPool<> pool(coin, false);
    engine::SceneObject* a = pool.GetElement().first;
    pool.DeactivateElement(*a);
    // The second release must be ignored. If it queued the copy again, two later requests would
    // receive the same object, and the second of them would report it as not created.
    pool.DeactivateElement(*a);
    EXPECT_EQ(pool.GetElement().first, a);
    EXPECT_TRUE(pool.GetElement().second) << "a was queued for reuse only once";

    engine::SceneObject& stranger = scene.CreateObject("Stranger");
    // The pool did not hand this object out, so it leaves it alone and does not even switch it
    // off.
    pool.DeactivateElement(stranger);
    EXPECT_TRUE(stranger.activeSelf());
}

// With the second constructor argument true the pool keeps no record of its copies, so a release
// finds nothing to do and the object stays active; its user has to dispose of it.
TEST_F(PoolTest, DontPoolInstantiatesEveryTimeAndTracksNothing) {
    SceneObjectPool<> pool(coin, true);
    EXPECT_TRUE(pool.DontPool());
    auto [a, createdA] = pool.GetElement();
    auto [b, createdB] = pool.GetElement();
    EXPECT_NE(a, b);
    EXPECT_TRUE(createdA && createdB);
    pool.DeactivateElement(*a);
    EXPECT_TRUE(a->activeSelf());
}

// The released copy dies while it waits for reuse. The pool has to pass over the dead entry and
// create a new one; the handle built from the result confirms that the object is alive.
TEST_F(PoolTest, ACopyDestroyedWhileReleasedIsNotHandedOutAgain) {
    SceneObjectPool<> pool(coin, false);
    engine::SceneObject* a = pool.GetElement().first;
    pool.DeactivateElement(*a);
    scene.DestroyImmediate(*a);
    auto [element, created] = pool.GetElement();
    EXPECT_TRUE(created);
    EXPECT_TRUE(engine::Ref<engine::SceneObject>(element));
}

TEST_F(PoolTest, ComponentPoolHandsOutTheComponentAndSwitchesItsObject) {
    engine::TypeRegistry::Instance().RegisterComponent<Bubble>("Bubble");
    auto bubbleTemplate = MakeTemplate("Bubble");
    bubbleTemplate->prototype().AddComponent<Bubble>();

    SceneObjectPool<Bubble> pool(bubbleTemplate, false);
    auto [bubble, created] = pool.GetElement();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(bubble->gameObject().scene(), &scene);

    // Releasing the component switches off the whole object that carries it, and the next request
    // switches that object on again and returns the same component.
    pool.DeactivateElement(*bubble);
    EXPECT_FALSE(bubble->gameObject().activeSelf());
    EXPECT_EQ(pool.GetElement().first, bubble);
    EXPECT_TRUE(bubble->gameObject().activeSelf());

    // The coin prototype has no Bubble, and this is reported when the pool is constructed, before
    // any element is requested.
    EXPECT_THROW(SceneObjectPool<Bubble>(coin, false), engine::AssetError);
}

class PoolsManagerTest : public PoolTest {
protected:
    // The scene and the manager are built by the base class and the member initializers, so both
    // exist when this first frame runs. Tests in this fixture begin one frame into the game time.
    PoolsManagerTest() { scene.Step(kFrame); }  // the manager starts

    engine::SceneObject& managerObject = scene.CreateObject("Pools");
    SceneObjectPoolsManager& pools = managerObject.AddComponent<SceneObjectPoolsManager>();
};

// A coin is waiting for reuse when the gem is requested, and must not be given out for it. The
// last request shows that the coin is still waiting in its own pool.
TEST_F(PoolsManagerTest, KeepsOnePoolPerTemplate) {
    auto gem = MakeTemplate("Gem");
    engine::SceneObject* c = pools.GetElement(coin).first;
    pools.Deactivate(*c);
    auto [g, createdGem] = pools.GetElement(gem);
    EXPECT_TRUE(createdGem);
    EXPECT_EQ(g->name(), "Gem");
    EXPECT_EQ(pools.GetElement(coin).first, c);
}

// With frames of 0.25 and a delay of 0.5, the copy is still active after the first step and is
// released on the second, when the time is exactly reached and not yet passed.
TEST_F(PoolsManagerTest, TimedReleaseHappensOnTheFirstLateFrameAtOrAfterTheTime) {
    const double taken = engine::Time::time();
    engine::SceneObject* coinCopy = pools.GetElement(coin, 0.5f).first;

    scene.Step(kFrame);
    ASSERT_EQ(engine::Time::time(), taken + 0.25);
    EXPECT_TRUE(coinCopy->activeSelf());

    scene.Step(kFrame);
    ASSERT_EQ(engine::Time::time(), taken + 0.5);
    EXPECT_FALSE(coinCopy->activeSelf());

    // Out of both maps: handed out again without a timer it stays out, and releasing it by hand
    // goes through its pool once.
    auto [again, created] = pools.GetElement(coin);
    EXPECT_EQ(again, coinCopy);
    EXPECT_FALSE(created);
    // Four frames make a full second, twice the earlier delay, so a leftover timer would have
    // switched the copy off by now.
    scene.Run(4, kFrame);
    EXPECT_TRUE(coinCopy->activeSelf());
    pools.Deactivate(*coinCopy);
    EXPECT_FALSE(coinCopy->activeSelf());
}

TEST_F(PoolsManagerTest, ReleasingByHandCancelsThePendingTimedRelease) {
    engine::SceneObject* coinCopy = pools.GetElement(coin, 0.5f).first;
    pools.Deactivate(*coinCopy);
    EXPECT_FALSE(coinCopy->activeSelf());

    // The same copy goes out again without a delay before the old one has run out. If the manual
    // release had left the timer in place, it would switch off the new user's copy at 0.5, well
    // within the four frames that follow.
    EXPECT_EQ(pools.GetElement(coin).first, coinCopy);
    scene.Run(4, kFrame);
    EXPECT_TRUE(coinCopy->activeSelf());
}

TEST_F(PoolsManagerTest, DeactivatingWhatItDidNotHandOutIsIgnored) {
    engine::SceneObject& stranger = scene.CreateObject("Stranger");
    pools.Deactivate(stranger);
    EXPECT_TRUE(stranger.activeSelf());

    engine::SceneObject* coinCopy = pools.GetElement(coin).first;
    pools.Deactivate(*coinCopy);
    pools.Deactivate(*coinCopy);
    EXPECT_EQ(pools.GetElement(coin).first, coinCopy);
    EXPECT_TRUE(pools.GetElement(coin).second) << "the copy went back to its pool once";
}

// The release falls due on the first of the two frames, when its object no longer exists. The pass
// must get through this, and the next request must create a new copy.
TEST_F(PoolsManagerTest, TheTimedPassSkipsAnElementDestroyedElsewhere) {
    engine::SceneObject* coinCopy = pools.GetElement(coin, 0.25f).first;
    scene.DestroyImmediate(*coinCopy);
    scene.Run(2, kFrame);
    EXPECT_TRUE(pools.GetElement(coin).second);
}

TEST_F(PoolsManagerTest, GetElementAutomatedPlacesTheElementUnderTheManager) {
    // The manager is moved and turned so that world and local placement differ; at the origin a
    // mix-up between them would go unnoticed.
    managerObject.transform().SetPosition({10, 0, 0});
    managerObject.transform().SetRotation(engine::EulerDegrees({0, 90, 0}));
    const engine::Vec3 position{1, 2, 3};
    const engine::Quat rotation = engine::EulerDegrees({30, 0, 0});
    SceneObjectPoolsManager unused;  // the call works on the singleton, whatever it is called on

    SceneObjectPoolsManagerExtensions::GetElementAutomated(unused, coin, position, rotation, 0.5f);
    ASSERT_EQ(managerObject.children().size(), 1u);
    engine::SceneObject& element = *managerObject.children()[0];
    // The requested position and rotation hold in world space, although the element is a child of
    // the displaced manager.
    ExpectNear(element.transform().position(), position);
    EXPECT_NEAR(std::abs(glm::dot(element.transform().rotation(), rotation)), 1.0f, 1e-5f);

    scene.Run(2, kFrame);
    EXPECT_FALSE(element.activeSelf());
    EXPECT_EQ(element.parent(), &managerObject) << "a released element stays under the manager";

    // The same element is reused and placed anew. Without a rotation argument it gets the identity
    // in world space, so neither its earlier 30 degree tilt nor the manager's 90 degree turn
    // remains.
    SceneObjectPoolsManagerExtensions::GetElementAutomated(unused, coin, {4, 5, 6}, 1);
    EXPECT_TRUE(element.activeSelf());
    ExpectNear(element.transform().position(), {4, 5, 6});
    EXPECT_NEAR(std::abs(glm::dot(element.transform().rotation(), engine::kIdentity)), 1.0f, 1e-5f);
}

}  // namespace
