// The rig demo scene: a dummy that looks and reaches through its poses and falls where tapped, a
// sensor zone, a one-time gate and a frame-rate counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/shared_variables.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "rig/ik_pose_manager.h"
#include "rig/ragdoll_manager.h"
#include "rig/tap_to_ragdoll.h"
#include "support/ragdoll_checks.h"

using namespace engine;
using test_support::BeyondRange;
using test_support::Bottom;

namespace {

constexpr float kFrame = 1.0f / 60;

// Runs the shipped rig scene under a scripted pointer. The screen size is fixed because taps are
// given in pixels, most of them projected from a point on the dummy. Tests that need many starting
// conditions load fresh scenes of their own and take only the pointer and the global setup from
// here.
class RigDemo : public ::testing::Test {
protected:
    RigDemo() {
        RegisterGameTypes(TypeRegistry::Instance());
        Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        Input::SetScreenSize({1080, 1920});
        Input::SetSource(&input);
        LoadScene(scene, MERGESHOT_ASSETS_DIR "/scenes/rig.json");
    }
    // Input holds a plain pointer to the member, which is destroyed soon after this body ends.
    ~RigDemo() override { Input::SetSource(nullptr); }
    // Splits at the first slash: "Dummy/Hips" looks up the root object Dummy, then Hips below it.
    // Without a slash, npos makes substr take the whole string as the root's name. A wrong path
    // throws, so callers get a reference and need no null check.
    Transform& Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        SceneObject* root = scene.FindObject(path.substr(0, slash));
        if (!root) throw std::runtime_error("no " + path);
        Transform* t =
            slash == std::string::npos ? &root->transform() : root->transform().Find(path.substr(slash + 1));
        if (!t) throw std::runtime_error("no " + path);
        return *t;
    }

    // The members exist before the constructor body loads the scene, so messages from loading are
    // captured too. They are destroyed in reverse order: the scene goes first, while the pointer
    // and the log still exist.
    Log::Capture log;
    ScriptedInput input;
    Scene scene;
};

TEST_F(RigDemo, TheDummyLooksAtItsTargetAndReachesThroughItsPoses) {
    scene.Run(90, kFrame);
    Transform& head = Find("Dummy/Hips/Spine/Chest/Neck/Head");
    const Vec3 look = Find("Look Target").position();
    // A dot product above 0.95 allows about 18 degrees between the head's forward direction and
    // the line to the target.
    EXPECT_GT(glm::dot(head.forward(), glm::normalize(look - head.position())), 0.95f);
    auto* poser = Find("Dummy").gameObject().GetComponent<IKPoseManager>();
    ASSERT_TRUE(poser->initialized);
    EXPECT_GT(poser->interpolator, 0.5f);  // the cycler walks the sequence
    const Vec3 rightGoal = Find("Dummy/[RUNTIME CONTAINER]/RightHand").position();
    const Vec3 rightHand = Find("Dummy/Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand").position();
    EXPECT_LT(glm::distance(rightGoal, rightHand), 0.02f);
}

TEST_F(RigDemo, TheVisitorIsLoggedInAndOutOfTheZoneAndLightsTheLampOnce) {
    scene.Run(8 * 60, kFrame);
    EXPECT_TRUE(log.Contains("Visitor entered Sensor Zone"));
    EXPECT_TRUE(log.Contains("Visitor left Sensor Zone"));
    EXPECT_TRUE(scene.FindObject("Lamp")->activeSelf());
    // Each frame lasts 1/60 s, so the counter has to show 60.
    EXPECT_EQ(Assets::Load<IntVariable>("rig/fps.json")->Value(), 60);
}

TEST_F(RigDemo, ATapOnTheDummyKnocksItOverAndAnotherStandsItUp) {
    scene.Run(30, kFrame);
    const Vec3 chest = Find("Dummy/Hips/Spine/Chest").position() + Vec3(0, 0.1f, 0);
    // The dummy moves with its poses, so the point is projected only after the 30 frames have run.
    // The tap is then booked for the next frame number, which the single step below plays.
    const Vec3 screen = Camera::main()->WorldToScreenPoint(chest);
    input.Tap(Time::frameCount() + 1, {screen.x, screen.y});
    scene.Step(kFrame);
    auto* ragdoll = Find("Dummy").gameObject().GetComponent<RagdollManager>();
    ASSERT_TRUE(ragdoll->ragdollEnabled());
    scene.Run(180, kFrame);
    Transform& hips = Find("Dummy/Hips");
    EXPECT_LT(hips.position().y, 0.45f);
    EXPECT_GT(hips.position().y, 0.0f);
    EXPECT_LT(hips.position().z, 0.0f);  // pushed away from the camera
    // Held together: the head is still a neck's length from the chest.
    EXPECT_NEAR(glm::distance(Find("Dummy/Hips/Spine/Chest/Neck").position(),
                              Find("Dummy/Hips/Spine/Chest").position()),
                0.28f, 0.05f);

    // Getting up takes a second: half-way the hips are on their way up, after it they stand.
    const float lying = hips.position().y;
    input.Tap(Time::frameCount() + 1, {540, 1500});
    scene.Run(2, kFrame);
    EXPECT_FALSE(ragdoll->ragdollEnabled());
    EXPECT_LT(hips.position().y, lying + 0.05f) << "no jump to the standing pose";
    // With the two frames before, these 28 make half a second of the one-second rise. The hips
    // must have gained more than 0.2 but still be below 0.9, so neither a snap to the standing
    // pose nor a late start passes.
    scene.Run(28, kFrame);
    EXPECT_GT(hips.position().y, lying + 0.2f);
    EXPECT_LT(hips.position().y, 0.9f);
    scene.Run(35, kFrame);
    EXPECT_NEAR(hips.position().y, 1, 1e-4f);
}

// However hard the hit, the heap on the floor comes to rest: the limbs' damping and sleep speeds
// take the energy the joint chain keeps pumping into the arms.
TEST_F(RigDemo, AKnockedOverDummyComesToRestWhateverTheHit) {
    for (const float force : {400.0f, 490.0f, 510.0f, 550.0f, 600.0f, 900.0f}) {
        SCOPED_TRACE("force " + std::to_string(force));
        // A scene of its own for each force keeps one heap from affecting the next hit. The force
        // is replaced before the first frame runs.
        Scene fresh;
        LoadScene(fresh, MERGESHOT_ASSETS_DIR "/scenes/rig.json");
        fresh.FindFirst<TapToRagdoll>()->force = force;
        fresh.Run(30, kFrame);
        SceneObject* dummy = fresh.FindObject("Dummy");
        const Vec3 chest = dummy->transform().Find("Hips/Spine/Chest")->position() + Vec3(0, 0.1f, 0);
        const Vec3 screen = Camera::main()->WorldToScreenPoint(chest);
        input.Tap(Time::frameCount() + 1, {screen.x, screen.y});
        fresh.Run(450, kFrame);  // seven and a half seconds on the floor
        std::vector<Rigidbody*> bodies;
        dummy->GetComponentsInChildren(bodies);
        // Guards the loop at the end, which would check nothing if no bodies were found.
        ASSERT_GE(bodies.size(), 11u);
        // Positions half a second apart are compared: 0.005 in 30 frames allows a net drift of
        // 0.01 a second on average.
        std::vector<Vec3> earlier;
        for (Rigidbody* body : bodies) earlier.push_back(body->transform().position());
        fresh.Run(30, kFrame);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_LT(glm::distance(bodies[i]->transform().position(), earlier[i]), 0.005f)
                << bodies[i]->gameObject().name() << " still moves";
    }
}

// Wherever and whenever the dummy is hit, it falls like a body: no joint turns past what the body
// part can do, no limb sinks into the floor, all of it is asleep three seconds after the hit, the
// visitor's ball never runs through it, and it gets up again in one smooth movement.
TEST_F(RigDemo, HitAnywhereAtAnyMomentTheDummyFallsLikeABodyRestsAndGetsUp) {
    const char* const points[] = {"Hips/Spine/Chest/Neck/Head",
                                  "Hips/Spine/Chest",
                                  "Hips",
                                  "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm",
                                  "Hips/RightUpperLeg/RightLowerLeg",
                                  "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"};
    // Five moments and six points make thirty falls, each in a fresh scene. The moments run from a
    // third of a second to just over two seconds.
    for (const int moment : {20, 40, 75, 100, 130})
        for (const char* point : points) {
            SCOPED_TRACE(std::string("tap on ") + point + " at frame " + std::to_string(moment));
            Scene fresh;
            LoadScene(fresh, MERGESHOT_ASSETS_DIR "/scenes/rig.json");
            fresh.Run(moment, kFrame);
            SceneObject* dummy = fresh.FindObject("Dummy");
            auto* ragdoll = dummy->GetComponent<RagdollManager>();
            const Vec3 at = dummy->transform().Find(point)->position() + Vec3(0, 0.02f, 0);
            const Vec3 screen = Camera::main()->WorldToScreenPoint(at);
            input.Tap(Time::frameCount() + 1, {screen.x, screen.y});
            fresh.Step(kFrame);
            // Ends the whole test on a miss, since everything measured below would describe a
            // standing dummy.
            ASSERT_TRUE(ragdoll->ragdollEnabled()) << "the tap missed";

            std::vector<Joint*> joints;
            dummy->GetComponentsInChildren(joints);
            ASSERT_EQ(joints.size(), 10u);
            std::vector<CapsuleCollider*> capsules;
            dummy->GetComponentsInChildren(capsules);
            const Transform& visitor = *fresh.FindObject("Track")->transform().Find("Visitor");
            // The worst excess so far and where it occurred. It starts at 0 and only a larger
            // value replaces it, so 0 at the end means that no joint was found past its range in
            // the frames checked.
            std::pair<float, std::string> beyond{0, ""};
            // The depth starts at floor height, 0, and records only what goes below it. The gap
            // works as a flag rather than a distance: it stays at 1e9 until one overlap sets it to
            // 0 for good.
            float deepest = 0, visitorGap = 1e9f;
            std::string deepestAt;
            int frame = 0;
            bool allAsleep = false;
            for (; frame < 300; ++frame) {
                fresh.Step(kFrame);
                for (const Joint* joint : joints) {
                    auto b = BeyondRange(*joint);
                    if (b.first > beyond.first)
                        beyond = {b.first, b.second + " at frame " + std::to_string(frame)};
                }
                for (const CapsuleCollider* c : capsules)
                    if (Bottom(*c) < deepest) {
                        deepest = Bottom(*c);
                        deepestAt = c->gameObject().name() + " at frame " + std::to_string(frame);
                    }
                for (const CapsuleCollider* c : capsules) {
                    Collider* near[8];
                    // Comparing the results with the dummy's own capsules leaves out whatever else
                    // the sphere overlaps.
                    const int n = Physics::OverlapSphereNonAlloc(visitor.position(), 0.15f, near, 8);
                    for (int i = 0; i < n; ++i)
                        if (near[i] == c) visitorGap = 0;
                }
                // Sleep is sampled once, about three seconds after the hit. The loop runs on to
                // five seconds, so joints, floor and visitor are still watched while the heap lies
                // there.
                if (frame == 180)
                    allAsleep =
                        std::all_of(ragdoll->ragdollRigidbodies.begin(), ragdoll->ragdollRigidbodies.end(),
                                    [](const auto& b) { return b->IsSleeping(); });
            }
            EXPECT_LE(beyond.first, 0) << beyond.second;
            EXPECT_GT(deepest, -0.01f) << deepestAt << " sank into the floor";
            EXPECT_TRUE(allAsleep) << "still awake three seconds after the hit";
            EXPECT_GT(visitorGap, 0) << "the visitor ran through the dummy";

            // Getting up: every part eases up over about a second, with no jump on the way.
            Transform& hips = *dummy->transform().Find("Hips");
            std::vector<Vec3> last;
            // Taken before the tap, so the first frame of getting up counts as a step too.
            for (const auto& b : ragdoll->ragdollRigidbodies) last.push_back(b->transform().position());
            input.Tap(Time::frameCount() + 1, {540, 1500});
            float biggestStep = 0;
            // Seventy frames cover the one-second rise and ten more, by which time the hips must
            // stand at 1.
            for (int f = 0; f < 70; ++f) {
                fresh.Step(kFrame);
                for (std::size_t i = 0; i < last.size(); ++i) {
                    const Vec3 now = ragdoll->ragdollRigidbodies[i]->transform().position();
                    // Hips rising from 0.2 to 1 over 60 frames move about 0.013 a frame, while a
                    // snap to standing would be one step of 0.8. The limit of 0.1 lies between the
                    // two.
                    biggestStep = std::max(biggestStep, glm::distance(now, last[i]));
                    last[i] = now;
                }
                if (f == 30) {
                    EXPECT_LT(hips.position().y, 0.9f) << "half-way up, not yet standing";
                }
            }
            EXPECT_FALSE(ragdoll->ragdollEnabled());
            EXPECT_LT(biggestStep, 0.1f) << "a part jumped on the way up";
            EXPECT_NEAR(hips.position().y, 1, 1e-3f);
        }
}

}  // namespace
