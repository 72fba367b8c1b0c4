/*
 * Switches a small jointed body between animation and physics and checks what RagdollManager does
 * on the way. SetActive swaps the listed behaviours, the colliders and the kinematic flags and
 * then tells the listeners; a hit does the same and also pushes the parts near it. Switching off
 * gives the bones back to the animation gradually, so those tests run on for over a second. The
 * list of live managers is static and shared by all scenes, so the exact comparisons hold only if
 * earlier tests have destroyed theirs. The last test uses no ragdoll and checks how raycasts find
 * a collider that sits on a child of its body.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "rig/ragdoll_manager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// An empty component that serves as something to switch on and off.
struct Script : Component {};

// A small jointed body on a floor: hips, a spine on a character joint, a leg of two parts.
class RagdollTest : public ::testing::Test {
protected:
    // The floor is 1 thick and centred at -0.5, so its top is at height 0 and the hips start 1
    // above it. The parts must exist before the RagdollManager is added, since it gathers them
    // during AddComponent; the test of the joint without collider reads its log line right after
    // that call.
    RagdollTest() {
        SceneObject& floor = scene.CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};

        root = &scene.CreateObject("Dummy");
        SceneObject& hips = Part("Hips", *root, {0, 1, 0}, nullptr);
        SceneObject& spine = Part("Spine", hips, {0, 0.35f, 0}, &hips);
        SceneObject& upperLeg = Part("LeftUpperLeg", hips, {-0.1f, -0.05f, 0}, &hips);
        Part("LeftLowerLeg", upperLeg, {0, -0.45f, 0}, &upperLeg);
        spine.AddComponent<MeshRenderer>();
        animator = &root->AddComponent<Animator>();
        animator->humanBones = {{"Hips", &hips}, {"Spine", &spine}};
        script = &root->AddComponent<Script>();
        ragdoll = &root->AddComponent<RagdollManager>();
        // The flag is the state wanted while the ragdoll is on, and the opposite applies while it
        // is off: the animator runs when animated, the script when fallen.
        ragdoll->behaviours = {{animator, false}, {script, true}};
        // Connected before the first frame, so the initial switch to false is recorded too.
        ragdoll->RagdollStateChangedEvent.Add([this](bool on) { changes.push_back(on); });
    }
    // connectTo must already have its Rigidbody, so parts are made from the hips outward. Null
    // means no joint, as for the hips. The capsule hangs below the part's origin, with its centre
    // 0.2 down.
    SceneObject& Part(const std::string& name, SceneObject& parent, Vec3 local, SceneObject* connectTo) {
        SceneObject& o = scene.CreateObject(name, &parent.transform());
        o.transform().SetLocalPosition(local);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = 0.1f;
        capsule.height = 0.4f;
        capsule.center = {0, -0.2f, 0};
        o.AddComponent<Rigidbody>();
        if (connectTo) o.AddComponent<CharacterJoint>().connectedBody = connectTo->GetComponent<Rigidbody>();
        return o;
    }
    // Dereferences the result unchecked, so the path from the root must exist.
    SceneObject& Find(const std::string& path) { return root->transform().Find(path)->gameObject(); }

    Scene scene;
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    Script* script = nullptr;
    RagdollManager* ragdoll = nullptr;
    std::vector<bool> changes;
};

TEST_F(RagdollTest, ItStartsAnimatedWithItsPartsHeldStill) {
    scene.Step(kFrame);
    EXPECT_EQ(ragdoll->ragdollColliders.size(), 4u);  // three jointed parts and the hips
    EXPECT_EQ(ragdoll->ragdollRigidbodies.size(), 4u);
    // One entry: starting up applies the off state and announces it like any other switch.
    EXPECT_EQ(changes, std::vector<bool>{false});
    for (const auto& c : ragdoll->ragdollColliders) EXPECT_FALSE(c->enabled());
    for (const auto& b : ragdoll->ragdollRigidbodies) EXPECT_TRUE(b->isKinematic);
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(script->enabled());
    // Compared exactly after 60 more frames: kinematic parts must not sink even slightly under
    // gravity.
    const Vec3 spineAt = Find("Hips/Spine").transform().position();
    scene.Run(60, kFrame);
    EXPECT_EQ(Find("Hips/Spine").transform().position(), spineAt);
    EXPECT_EQ(RagdollManager::ragdolls, std::vector<RagdollManager*>{ragdoll});
}

TEST_F(RagdollTest, SwitchingOnHandsThePartsToPhysicsAndEveryCallIsHeard) {
    scene.Step(kFrame);
    ragdoll->SetActive(true);
    // A repeated call changes nothing but is still announced, hence the two true entries.
    ragdoll->SetActive(true);
    EXPECT_EQ(changes, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(ragdoll->ragdollEnabled());
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(script->enabled());
    for (const auto& c : ragdoll->ragdollColliders) EXPECT_TRUE(c->enabled());

    scene.Run(180, kFrame);  // it collapses onto the floor, held together by its joints
    const Vec3 hips = Find("Hips").transform().position();
    const Vec3 spine = Find("Hips/Spine").transform().position();
    const Vec3 knee = Find("Hips/LeftUpperLeg/LeftLowerLeg").transform().position();
    EXPECT_LT(hips.y, 0.5f);
    EXPECT_GT(hips.y, 0.0f);
    // 0.35 and 0.45 are the offsets the parts were built with; the tolerance leaves room for the
    // joint solver.
    EXPECT_NEAR(glm::distance(hips, spine), 0.35f, 0.05f);
    EXPECT_NEAR(glm::distance(Find("Hips/LeftUpperLeg").transform().position(), knee), 0.45f, 0.05f);

    ragdoll->ToggleRagdoll();
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    EXPECT_TRUE(animator->enabled());
    // After a single frame the hips must still be low, as a jump straight back to height 1 would
    // be a visible snap. The 60 frames that follow complete the second.
    scene.Step(kFrame);  // the animation takes the bones back to its pose, over a second
    EXPECT_LT(Find("Hips").transform().position().y, 0.5f);
    scene.Run(60, kFrame);
    EXPECT_FALSE(ragdoll->gettingUp());
    EXPECT_NEAR(Find("Hips").transform().position().y, 1, 1e-4f);
}

TEST_F(RagdollTest, TheSwitchKeepsThePoseAndTheMotionOfTheAnimation) {
    scene.Step(kFrame);
    struct Walker : Component {
        void Update() override { transform().Translate({0, 0, 2 * kFrame}, Space::World); }  // 2 m/s
    };
    Walker& walker = root->AddComponent<Walker>();
    // Ten frames of walking give the manager motion to measure, since the root is moved through
    // its transform and no body has a velocity of its own.
    scene.Run(10, kFrame);
    // Stopped before the switch, so any movement in the next frame comes from physics alone.
    walker.SetEnabled(false);
    const Vec3 before = Find("Hips/Spine").transform().position();
    ragdoll->SetActive(true);
    scene.Step(kFrame);
    const Vec3 after = Find("Hips/Spine").transform().position();
    // One frame on: carried forward at the walking speed, dropped by a frame of gravity, no pop.
    EXPECT_NEAR(after.z - before.z, 2 * kFrame, 0.01f);
    // A frame of gravity is about 9.81 / 3600 = 0.003, well inside the tolerance. The forward step
    // of 2 / 60 = 0.033 is not, so a lost walking speed would fail the check above.
    EXPECT_NEAR(after.y, before.y, 0.01f);
    EXPECT_NEAR(after.x, before.x, 0.005f);
}

TEST_F(RagdollTest, AHitSwitchesItOnAndPushesThePartsNearIt) {
    scene.Step(kFrame);
    // The centre of the spine's capsule, 0.2 below the bone's origin, so that a radius of 0.15 is
    // sure to touch it.
    const Vec3 spine = Find("Hips/Spine").transform().position() + Vec3(0, -0.2f, 0);
    ragdoll->SetActive(DamageInfo{spine, {0, 0, 3000}, 0.15f});
    EXPECT_TRUE(ragdoll->ragdollEnabled());
    scene.Step(kFrame);
    EXPECT_GT(Find("Hips/Spine").GetComponent<Rigidbody>()->velocity().z, 1);
}

TEST_F(RagdollTest, AHitThatMissesStillSwitchesItOn) {
    scene.Step(kFrame);
    // Tens of metres from the body with a radius of 0.5, so no part is in range to be pushed.
    ragdoll->SetActive(DamageInfo{{50, 50, 50}, {0, 0, 3000}, 0.5f});
    EXPECT_TRUE(ragdoll->ragdollEnabled());
    EXPECT_EQ(changes.back(), true);
}

TEST_F(RagdollTest, AJointWithoutColliderIsLeftOutAndNamed) {
    // Has to be capturing before the manager is added, because the message is logged during
    // AddComponent.
    Log::Capture log;
    Scene other;
    SceneObject& body = other.CreateObject("Body");
    body.AddComponent<Rigidbody>();
    body.AddComponent<CapsuleCollider>();
    SceneObject& arm = other.CreateObject("Arm", &body.transform());
    arm.AddComponent<Rigidbody>();
    arm.AddComponent<CharacterJoint>();  // no collider
    RagdollManager& r = body.AddComponent<RagdollManager>();
    EXPECT_TRUE(log.Contains("RagdollManager on Body: Arm has no collider; it stays out of the ragdoll"));
    // Body's own capsule is not collected either: a rigidbody and a collider alone do not make a
    // part.
    EXPECT_TRUE(r.ragdollColliders.empty());
    other.Step(kFrame);
    r.SetActive(true);  // nothing empty to trip over
    r.SetActive(false);
}

TEST_F(RagdollTest, CollectedBehavioursLeaveTheBodyItselfAlone) {
    // Replaces the fixture's list: the script was entered with true and comes back with false, and
    // neither component is listed twice. The manager does not list itself, which would let it
    // switch itself off.
    ragdoll->GetBehaviours();
    std::vector<Component*> got;
    for (const auto& b : ragdoll->behaviours) {
        got.push_back(b.behavior.get());
        EXPECT_FALSE(b.state);
    }
    EXPECT_EQ(got, (std::vector<Component*>{animator, script}));
}

TEST(Ragdolls, TheListHoldsEveryLiveManager) {
    Scene scene;
    RagdollManager& a = scene.CreateObject("A").AddComponent<RagdollManager>();
    RagdollManager& b = scene.CreateObject("B").AddComponent<RagdollManager>();
    // Managers register while being added, before any frame, and stand in the order of their
    // creation.
    EXPECT_EQ(RagdollManager::ragdolls, (std::vector<RagdollManager*>{&a, &b}));
    // Destroyed at once, so the entry must go in the same call; a pointer left behind would
    // dangle.
    scene.DestroyImmediate(a.gameObject());
    EXPECT_EQ(RagdollManager::ragdolls, std::vector<RagdollManager*>{&b});
}

}  // namespace

// A limb's body is its one collider's shape; once that collider is moved off the body (a bone's
// part placed anew), taps and contacts find it where it now is, not at the body's centre.
TEST(RagdollParts, ALimbsColliderMovedOffItsBodyIsFoundWhereItNowIs) {
    Scene scene;
    SceneObject& bone = scene.CreateObject("Bone");
    // Kinematic, so gravity does not move the bone during the step and only the part's own offset
    // changes.
    bone.AddComponent<Rigidbody>().isKinematic = true;
    SceneObject& part = scene.CreateObject("Part", &bone.transform());
    auto& sphere = part.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, &sphere);

    // Only the child moves while the body stays at the origin. A shape left centred on the body
    // would still be hit by the last ray, which passes 2 away from the sphere of radius 0.5.
    part.transform().SetLocalPosition({2, 0, 0});
    scene.Step(kFrame);
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 10)) << "not found where it is";
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10)) << "still found where it was";
}
