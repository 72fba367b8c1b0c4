// The humanoid skeleton of the Animator and its IK: limbs, look-at, bone overrides.
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/animation/ik_solver.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "support/vec_near.h"

using namespace engine;

namespace {

using test_support::ExpectWithin;

// One step of the scene in seconds. Each Step runs one pass of the animator, so a goal set before
// it shows in the pose after it.
constexpr float kFrame = 1.0f / 60;

// A dummy standing at the origin facing +Z: hips at 1, arms hanging, legs straight.
class HumanoidTest : public ::testing::Test {
protected:
    // Parents are created before their children, because the overload taking a parent's name looks
    // it up among the bones made so far. The offsets add up to a head at height 1.7, shoulders at
    // 1.5 and hands at 0.9; an arm is 0.6 long and a leg 0.9. The tests' targets and limits rest
    // on these lengths.
    HumanoidTest() {
        SceneObject& root = scene.CreateObject("Dummy");
        Bone("Hips", root, {0, 1, 0});
        Bone("Spine", "Hips", {0, 0.15f, 0});
        Bone("Chest", "Spine", {0, 0.2f, 0});
        Bone("Neck", "Chest", {0, 0.2f, 0});
        Bone("Head", "Neck", {0, 0.15f, 0});
        for (const char* side : {"Left", "Right"}) {
            const float x = std::string(side) == "Left" ? -1.0f : 1.0f;
            const std::string s = side;
            Bone(s + "UpperArm", "Chest", {0.2f * x, 0.15f, 0});
            Bone(s + "LowerArm", s + "UpperArm", {0, -0.3f, 0});
            Bone(s + "Hand", s + "LowerArm", {0, -0.3f, 0});
            Bone(s + "UpperLeg", "Hips", {0.1f * x, 0, 0});
            Bone(s + "LowerLeg", s + "UpperLeg", {0, -0.45f, 0});
            Bone(s + "Foot", s + "LowerLeg", {0, -0.45f, 0});
        }
        animator = &root.AddComponent<Animator>();
        // The map's keys double as the humanoid bone names. The root object is not in it, since it
        // was not made through Bone.
        for (auto& [name, object] : objects) animator->humanBones[name] = object;
    }
    SceneObject& Bone(const std::string& name, SceneObject& parent, Vec3 local) {
        SceneObject& o = scene.CreateObject(name, &parent.transform());
        o.transform().SetLocalPosition(local);
        objects[name] = &o;
        return o;
    }
    // The parent must have been made already: at() throws on an unknown name instead of adding a
    // null entry.
    SceneObject& Bone(const std::string& name, const std::string& parent, Vec3 local) {
        return Bone(name, *objects.at(parent), local);
    }
    // Gives the world position as it stands now, so a point read before the first Step belongs to
    // the rest pose and one read later to the solved pose.
    Vec3 At(const std::string& bone) { return objects.at(bone)->transform().position(); }

    Scene scene;
    std::map<std::string, SceneObject*> objects;
    Animator* animator = nullptr;
};

TEST_F(HumanoidTest, BonesAreFoundByTheirHumanoidNames) {
    EXPECT_TRUE(animator->isHuman());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand), &objects["LeftHand"]->transform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), &objects["Hips"]->transform());

    Log::Capture log;
    animator->humanBones["Tail"] = objects["Hips"];
    // Rebind goes through humanBones again, which is what brings the added name to the log. The
    // capture has to be open before this call.
    animator->Rebind();
    EXPECT_TRUE(log.Contains(
        "Animator on Dummy: humanBones names \"Tail\", which is no bone of the humanoid skeleton"));
}

TEST_F(HumanoidTest, AHandReachesATargetWithItsElbowTowardTheHint) {
    const Vec3 shoulder = At("RightUpperArm");
    // The target is about 0.415 from the shoulder, well within the arm's 0.6, so the hand can
    // reach it exactly and the elbow has to bend.
    const Vec3 target = shoulder + Vec3(0.1f, -0.2f, 0.35f);
    animator->SetIKPosition(AvatarIKGoal::RightHand, target);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    // The target stays the same while the hint moves, so only the elbow may change its place from
    // one round to the next.
    for (Vec3 hintSide : {Vec3(1, 0, 0), Vec3(0, -1, 0)}) {
        animator->SetIKHintPosition(AvatarIKHint::RightElbow, shoulder + hintSide);
        animator->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1);
        scene.Step(kFrame);
        ExpectWithin(At("RightHand"), target);
        // Both bones must keep their 0.3: the solver may turn the joints but not stretch or shift
        // the bones.
        EXPECT_NEAR(glm::distance(At("RightUpperArm"), At("RightLowerArm")), 0.3f, 1e-4f);
        EXPECT_NEAR(glm::distance(At("RightLowerArm"), At("RightHand")), 0.3f, 1e-4f);
        // The elbow stands off the shoulder-hand line on the hint's side.
        const Vec3 line = glm::normalize(target - shoulder);
        Vec3 elbow = At("RightLowerArm") - shoulder;
        // Taking away the part along the shoulder-hand line leaves the elbow's offset at right
        // angles to it. The hint's direction gets the same treatment, so the two can be compared;
        // a dot product over 0.99 means they are within about 8 degrees.
        elbow -= line * glm::dot(elbow, line);
        Vec3 side = hintSide - line * glm::dot(hintSide, line);
        EXPECT_GT(glm::dot(glm::normalize(elbow), glm::normalize(side)), 0.99f);
    }
}

TEST_F(HumanoidTest, AnOutOfReachTargetStretchesTheLimbTowardIt) {
    const Vec3 hip = At("LeftUpperLeg");
    animator->SetIKPosition(AvatarIKGoal::LeftFoot, hip + Vec3(0, 0, 5));
    animator->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
    scene.Step(kFrame);
    // The target is 5 away and the leg only 0.9 long, so the foot ends 0.9 from the hip in the
    // target's direction. The wider tolerance leaves room for a leg that is not quite straight.
    ExpectWithin(At("LeftFoot"), hip + Vec3(0, 0, 0.9f), 2e-3f);
}

TEST_F(HumanoidTest, WeightsBlendBetweenThePoseAndTheGoal) {
    const Vec3 rest = At("LeftHand");
    const Vec3 target = At("LeftUpperArm") + Vec3(0, 0, 0.4f);
    const Quat turned = AngleAxis(90, {1, 0, 0});
    animator->SetIKPosition(AvatarIKGoal::LeftHand, target);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
    animator->SetIKRotation(AvatarIKGoal::LeftHand, turned);
    animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1);
    scene.Step(kFrame);
    ExpectWithin(At("LeftHand"), (rest + target) * 0.5f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped before it is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(objects["LeftHand"]->transform().rotation(), turned)), 1, 1e-5f);

    // Every pass starts from the rest pose: the same goals give the same pose, none gives rest.
    const Vec3 once = At("LeftLowerArm");
    // If a pass started from the last solved pose, a half weight would move the hand closer to the
    // target on each step and the elbow would drift.
    scene.Run(3, kFrame);
    ExpectWithin(At("LeftLowerArm"), once, 1e-5f);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0);
    animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, 0);
    scene.Step(kFrame);
    ExpectWithin(At("LeftHand"), rest, 1e-5f);
}

TEST_F(HumanoidTest, TheHeadLooksAtItsTargetWithTheBodyTakingItsShare) {
    const Vec3 target(3, 1.7f, 3);
    animator->SetLookAtPosition(target);
    // With the middle weight, the body's share, at 0, the head has to make the whole turn of 45
    // degrees alone.
    animator->SetLookAtWeight(1, 0, 1);
    scene.Step(kFrame);
    Transform& head = objects["Head"]->transform();
    EXPECT_GT(glm::dot(head.forward(), glm::normalize(target - head.position())), 0.999f);
    EXPECT_NEAR(glm::abs(objects["Chest"]->transform().rotation().w), 1, 1e-6f);  // the body did not turn

    animator->SetLookAtWeight(1, 0.5f, 1);
    scene.Step(kFrame);
    EXPECT_GT(glm::dot(head.forward(), glm::normalize(target - head.position())), 0.999f);
    // A w below 0.999 means a turn of more than about 5 degrees. The head must still end up on the
    // target, so it adds only what the body leaves over.
    EXPECT_LT(glm::abs(objects["Chest"]->transform().rotation().w), 0.999f);  // now the chest turns too

    animator->SetLookAtWeight(0);
    scene.Step(kFrame);
    ExpectWithin(head.forward(), {0, 0, 1}, 1e-5f);
}

TEST_F(HumanoidTest, AStraightLimbWithoutAHintBendsLikeABody) {
    // The dummy turned to face +X, so that the bend comes from the limb and not from the world.
    objects["Hips"]->transform().parent()->SetRotation(AngleAxis(90, {0, 1, 0}));
    const Vec3 facing(1, 0, 0);
    struct Limb {
        AvatarIKGoal goal;
        const char *root, *middle;
        float length;
        float side;  // +1: the middle joint comes out forward (a knee), -1: backward (an elbow)
    };
    const Limb limbs[] = {{AvatarIKGoal::LeftFoot, "LeftUpperLeg", "LeftLowerLeg", 0.9f, 1},
                          {AvatarIKGoal::RightFoot, "RightUpperLeg", "RightLowerLeg", 0.9f, 1},
                          {AvatarIKGoal::LeftHand, "LeftUpperArm", "LeftLowerArm", 0.6f, -1},
                          {AvatarIKGoal::RightHand, "RightUpperArm", "RightLowerArm", 0.6f, -1}};
    for (const Limb& limb : limbs) {
        // The end raised 0.2 straight up: nothing but the limb says which way to bend.
        const Vec3 root = At(limb.root);
        // The target lies straight below the root, 0.7 down for a leg and 0.4 for an arm, so it is
        // on the limb's own line and gives no plane to bend in.
        const Vec3 target = root + Vec3(0, 0.2f - limb.length, 0);
        animator->SetIKPosition(limb.goal, target);
        animator->SetIKPositionWeight(limb.goal, 1);
    }
    scene.Step(kFrame);
    for (const Limb& limb : limbs) {
        const Vec3 root = At(limb.root), middle = At(limb.middle);
        // The line comes out as straight down, so removing its part leaves only the middle joint's
        // horizontal offset.
        const Vec3 line = glm::normalize(root + Vec3(0, 0.2f - limb.length, 0) - root);
        Vec3 out = middle - root;
        out -= line * glm::dot(out, line);
        // The side's sign turns a backward elbow into a positive number like a forward knee. The
        // bend puts a knee about 0.28 and an elbow about 0.22 off the line, so 0.1 tells a real
        // bend from a nearly straight limb.
        EXPECT_GT(glm::dot(out, facing) * limb.side, 0.1f) << limb.middle << " bends the wrong way";
        EXPECT_LT(std::fabs(out.z), 1e-3f) << limb.middle << " bends sideways";
    }
}

TEST_F(HumanoidTest, ALookBehindTurnsNoBoneFurtherThanANeckAndASpineCan) {
    // Almost straight behind the head, but a little to the side, so that one way round is shorter.
    animator->SetLookAtPosition({0.3f, 1.7f, -3});
    animator->SetLookAtWeight(1, 1, 1);
    scene.Step(kFrame);
    auto turned = [&](const char* bone) {
        const Quat q = objects[bone]->transform().localRotation();
        // The angle of a unit quaternion is twice the arc cosine of w. Rounding can push w
        // slightly past 1, where acos gives NaN, hence the min.
        return glm::degrees(2 * std::acos(std::min(std::fabs(q.w), 1.0f)));
    };
    // Local rotations are measured, so each limit is a bone's own turn relative to its parent.
    // Together the three limits allow 73.5 degrees, far short of the roughly 174 the target would
    // need.
    EXPECT_LE(turned("Spine"), 12.5f);
    EXPECT_LE(turned("Chest"), 15.5f);
    EXPECT_LE(turned("Head"), 45.5f);
    EXPECT_GT(turned("Head"), 40.0f) << "the head still turns as far as it can";
    // A target in front is within reach and still looked at exactly.
    const Vec3 ahead(0.8f, 1.9f, 3);
    // The weights from before still apply. This target is only about 15 degrees to the side, so no
    // limit may keep the head from it.
    animator->SetLookAtPosition(ahead);
    scene.Step(kFrame);
    Transform& head = objects["Head"]->transform();
    EXPECT_GT(glm::dot(head.forward(), glm::normalize(ahead - head.position())), 0.999f);
}

TEST_F(HumanoidTest, ABoneOverrideLastsOnePassAndIsSetFromTheIKCallback) {
    const Quat bent = AngleAxis(-60, {1, 0, 0});
    int calls = 0;
    animator->OnAnimatorIK.Add([&](int layer) {
        EXPECT_EQ(layer, 0);
        // Only the first pass sets the override. The callback runs again in the second pass and
        // sets nothing, so the forearm must be back at its rest rotation there.
        if (++calls == 1) animator->SetBoneLocalRotation(HumanBodyBones::LeftLowerArm, bent);
    });
    scene.Step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(glm::abs(glm::dot(objects["LeftLowerArm"]->transform().localRotation(), bent)), 1, 1e-5f);
    scene.Step(kFrame);
    EXPECT_NEAR(glm::abs(objects["LeftLowerArm"]->transform().localRotation().w), 1, 1e-6f);
}

// The cases include equal directions and opposite ones, where no single axis is the right one. The
// test therefore checks where the direction lands and not which rotation was chosen. The last pair
// is not of unit length, so both sides are normalized before they are compared.
TEST(IKSolver, FromToRotationTurnsOneDirectionOntoAnother) {
    // clang-format off
    const std::pair<Vec3, Vec3> cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-3, 0.5f, 2}},
    };
    // clang-format on
    for (auto [from, to] : cases)
        ExpectWithin(FromToRotation(from, to) * glm::normalize(from), glm::normalize(to), 1e-5f);
}

}  // namespace
