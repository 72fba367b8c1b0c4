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

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class RigDemo : public ::testing::Test {
protected:
    RigDemo() {
        RegisterGameTypes(TypeRegistry::Instance());
        Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        Input::SetScreenSize({1080, 1920});
        Input::SetSource(&input);
        LoadScene(scene, MERGESHOT_ASSETS_DIR "/scenes/rig.json");
    }
    ~RigDemo() override { Input::SetSource(nullptr); }
    Transform& Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        SceneObject* root = scene.FindObject(path.substr(0, slash));
        if (!root) throw std::runtime_error("no " + path);
        Transform* t =
            slash == std::string::npos ? &root->transform() : root->transform().Find(path.substr(slash + 1));
        if (!t) throw std::runtime_error("no " + path);
        return *t;
    }

    Log::Capture log;
    ScriptedInput input;
    Scene scene;
};

TEST_F(RigDemo, TheDummyLooksAtItsTargetAndReachesThroughItsPoses) {
    scene.Run(90, kFrame);
    Transform& head = Find("Dummy/Hips/Spine/Chest/Neck/Head");
    const Vec3 look = Find("Look Target").position();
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
    EXPECT_EQ(Assets::Load<IntVariable>("rig/fps.json")->Value(), 60);
}

TEST_F(RigDemo, ATapOnTheDummyKnocksItOverAndAnotherStandsItUp) {
    scene.Run(30, kFrame);
    const Vec3 chest = Find("Dummy/Hips/Spine/Chest").position() + Vec3(0, 0.1f, 0);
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
        ASSERT_GE(bodies.size(), 11u);
        std::vector<Vec3> earlier;
        for (Rigidbody* body : bodies) earlier.push_back(body->transform().position());
        fresh.Run(30, kFrame);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_LT(glm::distance(bodies[i]->transform().position(), earlier[i]), 0.005f)
                << bodies[i]->gameObject().name() << " still moves";
    }
}

// How far a joint is turned from its rest pose, in the body's own terms (degrees): a hinge's fold
// about its axis and anything off it; a cone's swing about its swing axis and about the axis
// across, and its twist.
struct JointTurn {
    float fold = 0, off = 0;                  // hinge
    float swingY = 0, swingZ = 0, twist = 0;  // cone
};

JointTurn Measure(const Joint& joint) {
    // Every bone of the dummy is authored unturned, so the rest pose is the identity. A hinge's
    // angle is its own part's turn on the part it hangs from; a cone is split as the physics
    // splits it, the other part's turn seen from this one: a swing after a twist.
    const Quat own = joint.transform().rotation(), other = joint.connectedBody->transform().rotation();
    auto split = [](const Quat& q, Vec3 axis, Quat& swing) {
        axis = glm::normalize(axis);
        Quat twist = glm::normalize(Quat(q.w, axis * glm::dot(Vec3(q.x, q.y, q.z), axis)));
        if (twist.w < 0) twist = -twist;
        swing = q * glm::inverse(twist);
        if (swing.w < 0) swing = -swing;
        return glm::degrees(2 * std::atan2(glm::dot(Vec3(twist.x, twist.y, twist.z), axis), twist.w));
    };
    JointTurn t;
    Quat swing;
    if (auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        t.fold = split(glm::inverse(other) * own, hinge->axis, swing);
        t.off = glm::degrees(2 * std::acos(std::min(swing.w, 1.0f)));
    } else if (auto* cone = dynamic_cast<const CharacterJoint*>(&joint)) {
        t.twist = split(glm::inverse(own) * other, cone->axis, swing);
        const Vec3 x = glm::normalize(cone->axis);
        const Vec3 y = glm::normalize(cone->swingAxis - x * glm::dot(cone->swingAxis, x));
        const float angle = glm::degrees(2 * std::acos(std::min(swing.w, 1.0f)));
        const Vec3 v(swing.x, swing.y, swing.z);
        const Vec3 n = glm::length(v) > 1e-6f ? glm::normalize(v) : y;
        t.swingY = angle * glm::dot(n, y);
        t.swingZ = angle * glm::dot(n, glm::cross(x, y));
    }
    return t;
}

// What each joint of a body can do, from its rest pose (degrees). The physics limits are authored
// inside these, so that the give of a limit under a hard landing stays within the body's range.
struct BodyRange {
    const char* part;
    float foldMin, foldMax;       // a knee or an elbow: folding one way only
    float swingY, swingZ, twist;  // a hip, a shoulder, the spine, the neck: a cone and a twist
};
// clang-format off
constexpr BodyRange kRanges[] = {
    {"Chest",         0, 0,   50, 40, 45},  // the spine: bending, leaning, turning
    {"Head",          0, 0,   65, 50, 80},  // the neck: nodding, tilting, turning
    {"LeftUpperArm",  0, 0,  100, 80, 70},  // the shoulders
    {"RightUpperArm", 0, 0,  100, 80, 70},
    {"LeftUpperLeg",  0, 0,   80, 50, 45},  // the hips
    {"RightUpperLeg", 0, 0,   80, 50, 45},
    {"LeftLowerArm", -5, 155, 0, 0, 0},     // the elbows
    {"RightLowerArm", -5, 155, 0, 0, 0},
    {"LeftLowerLeg", -5, 155, 0, 0, 0},     // the knees
    {"RightLowerLeg", -5, 155, 0, 0, 0},
};
// clang-format on

// How far past its body part's range a joint is (degrees; 0 or less: within it), and which way.
std::pair<float, std::string> BeyondRange(const Joint& joint) {
    const std::string name = joint.gameObject().name();
    const BodyRange* range = nullptr;
    for (const BodyRange& r : kRanges)
        if (name == r.part) range = &r;
    if (!range) return {1e9f, name + " has no range"};
    const JointTurn t = Measure(joint);
    std::pair<float, std::string> worst{-1e9f, ""};
    auto check = [&](float beyond, const char* how) {
        if (beyond > worst.first) worst = {beyond, name + " " + how};
    };
    if (dynamic_cast<const HingeJoint*>(&joint)) {
        check(range->foldMin - t.fold, "bent the wrong way");
        check(t.fold - range->foldMax, "folded too far");
        check(t.off - 10, "bent sideways");  // a hinge holds its axis, give or take
    } else {
        check(std::fabs(t.twist) - range->twist, "twisted too far");
        const float a = t.swingY / range->swingY, b = t.swingZ / range->swingZ;
        check((std::sqrt(a * a + b * b) - 1) * std::min(range->swingY, range->swingZ), "swung too far");
    }
    return worst;
}

// The lowest point of a capsule, in world space.
float Bottom(const CapsuleCollider& capsule) {
    const Transform& t = capsule.transform();
    Vec3 along(0, 0, 0);
    along[static_cast<int>(capsule.direction)] = std::max(capsule.height / 2 - capsule.radius, 0.0f);
    const float a = t.TransformPoint(capsule.center + along).y,
                b = t.TransformPoint(capsule.center - along).y;
    return std::min(a, b) - capsule.radius;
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
    for (const int moment : {20, 75, 130})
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
            ASSERT_TRUE(ragdoll->ragdollEnabled()) << "the tap missed";

            std::vector<Joint*> joints;
            dummy->GetComponentsInChildren(joints);
            ASSERT_EQ(joints.size(), 10u);
            std::vector<CapsuleCollider*> capsules;
            dummy->GetComponentsInChildren(capsules);
            const Transform& visitor = *fresh.FindObject("Track")->transform().Find("Visitor");
            std::pair<float, std::string> beyond{0, ""};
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
                    const int n = Physics::OverlapSphereNonAlloc(visitor.position(), 0.15f, near, 8);
                    for (int i = 0; i < n; ++i)
                        if (near[i] == c) visitorGap = 0;
                }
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
            for (const auto& b : ragdoll->ragdollRigidbodies) last.push_back(b->transform().position());
            input.Tap(Time::frameCount() + 1, {540, 1500});
            float biggestStep = 0;
            for (int f = 0; f < 70; ++f) {
                fresh.Step(kFrame);
                for (std::size_t i = 0; i < last.size(); ++i) {
                    const Vec3 now = ragdoll->ragdollRigidbodies[i]->transform().position();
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
