// IKManager over a humanoid Animator, and IKPoseManager moving it through stored poses.
#include <gtest/gtest.h>

#include <map>

#include "platform/animation/animator.h"
#include "platform/scene.h"
#include "rig/ik_manager.h"
#include "rig/ik_pose.h"
#include "rig/ik_pose_manager.h"
#include "support/vec_near.h"

using namespace engine;

namespace {

using test_support::ExpectWithin;

// Every step in these tests is one frame this long, and weights, goals and bone poses are read
// back only after the step that should have written them.
constexpr float kFrame = 1.0f / 60;
using G = AvatarIKGoal;

// A dummy facing +Z with hanging arms, an IKManager on its animator's object.
class IKTest : public ::testing::Test {
protected:
    // Parents have to be made before their children: bones["Hips"] on a name not yet stored would
    // insert a null pointer, which Bone then dereferences. The offsets add up, so the shoulders
    // sit at height 1 + 0.15 + 0.2 + 0.15 = 1.5 and x = ±0.2, and each arm reaches at most 0.3 +
    // 0.3 = 0.6. Targets used to check the hand itself must lie within that distance.
    IKTest() {
        root = &scene.CreateObject("Dummy");
        Bone("Hips", root, {0, 1, 0});
        Bone("Spine", bones["Hips"], {0, 0.15f, 0});
        Bone("Chest", bones["Spine"], {0, 0.2f, 0});
        Bone("Neck", bones["Chest"], {0, 0.2f, 0});
        Bone("Head", bones["Neck"], {0, 0.15f, 0});
        for (std::string side : {"Left", "Right"}) {
            const float x = side == "Left" ? -1.0f : 1.0f;
            Bone(side + "UpperArm", bones["Chest"], {0.2f * x, 0.15f, 0});
            Bone(side + "LowerArm", bones[side + "UpperArm"], {0, -0.3f, 0});
            Bone(side + "Hand", bones[side + "LowerArm"], {0, -0.3f, 0});
        }
        animator = &root->AddComponent<Animator>();
        for (auto& [name, object] : bones) animator->humanBones[name] = object;
        // Added after the Animator on the same object; the first test reads ik->animator before
        // any frame has run, so the link must exist once this call returns.
        ik = &root->AddComponent<IKManager>();
        target = &scene.CreateObject("Target");
        hint = &scene.CreateObject("Hint");
    }
    // The name serves twice, as the object's name and as the key later copied into humanBones, so
    // a misspelt bone would be missing from the animator's map too.
    void Bone(const std::string& name, SceneObject* parent, Vec3 local) {
        SceneObject& o = scene.CreateObject(name, &parent->transform());
        o.transform().SetLocalPosition(local);
        bones[name] = &o;
    }
    // Uses at() so that a wrong name throws, where operator[] would quietly add a null entry.
    Vec3 At(const std::string& bone) { return bones.at(bone)->transform().position(); }

    Scene scene;
    SceneObject* root = nullptr;
    std::map<std::string, SceneObject*> bones;
    Animator* animator = nullptr;
    IKManager* ik = nullptr;
    SceneObject* target = nullptr;
    SceneObject* hint = nullptr;
};

TEST_F(IKTest, ControlsSetTheGoalsByTheirWeightsAndTheHandReaches) {
    EXPECT_EQ(ik->animator.get(), animator);
    ik->masterWeight = 0.5f;
    // The three last numbers multiply with masterWeight: the position gets 0.5 * 0.8 * 1.0 = 0.4
    // and the rotation 0.5 * 0.8 * 0.5 = 0.2. The elbow hint is expected to carry the same 0.4 as
    // the position.
    ik->ikControls.emplace_back(G::RightHand, target, hint, true, 0.8f, 1.0f, 0.5f);
    ik->ikControls.emplace_back(G::LeftHand, nullptr, nullptr, true, 1.0f, 1.0f, 1.0f);
    target->transform().SetPosition({0.3f, 1.3f, 0.4f});
    hint->transform().SetPosition({1, 1.4f, -0.5f});
    scene.Step(kFrame);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(G::RightHand), 0.4f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(G::RightHand), 0.2f);
    EXPECT_EQ(animator->GetIKPosition(G::RightHand), Vec3(0.3f, 1.3f, 0.4f));
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::RightElbow), 0.4f);
    EXPECT_EQ(animator->GetIKPositionWeight(G::LeftHand), 0);  // no target, no reach
    EXPECT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0);

    // With every factor of the position at 1 the hand should land on the target itself. That is
    // possible because the target is about 0.46 from the right shoulder, inside the arm's reach of
    // 0.6.
    ik->masterWeight = 1;
    ik->ikControls[0].weight = 1;
    scene.Step(kFrame);
    ExpectWithin(At("RightHand"), {0.3f, 1.3f, 0.4f});
}

TEST_F(IKTest, SwitchedOffItZeroesLookAndGoalsAndLeavesHints) {
    ik->ikControls.emplace_back(G::RightHand, target, hint, true, 1.0f, 1.0f, 1.0f);
    ik->lookIK = LookIK(target, 1, 0.3f, 1);
    scene.Step(kFrame);
    ASSERT_GT(animator->lookAtWeight(), 0);
    ik->ToggleIKState();
    // Written by hand after the switch-off, with a value the manager would not produce from
    // weights of 1. Finding 0.7 after the step shows that the inactive pass did not touch the
    // hint, neither zeroing nor rewriting it.
    animator->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 0.7f);
    scene.Step(kFrame);
    EXPECT_EQ(animator->lookAtWeight(), 0);
    EXPECT_EQ(animator->GetIKPositionWeight(G::RightHand), 0);
    EXPECT_EQ(animator->GetIKRotationWeight(G::RightHand), 0);
    EXPECT_FLOAT_EQ(animator->GetIKHintPositionWeight(AvatarIKHint::RightElbow), 0.7f);

    // Two values that differ from what SetLookTarget should leave behind: the overall weight is
    // raised from 0.1 to 1, while the body weight of 0.25 has to survive the change of target.
    ik->lookIK.bodyWeight = 0.25f;
    ik->lookIK.weight = 0.1f;
    ik->SetLookTarget(hint);  // switches IK back on
    EXPECT_TRUE(ik->ikActive);
    EXPECT_EQ(ik->lookIK.weight, 1);
    EXPECT_EQ(ik->lookIK.bodyWeight, 0.25f);
    scene.Step(kFrame);
    EXPECT_EQ(animator->lookAtPosition(), hint->transform().position());
    EXPECT_EQ(animator->lookAtWeight(), 1);
}

TEST_F(IKTest, HandsCanBeSwitchedTogetherAndControlsFoundByGoal) {
    ik->ikControls.emplace_back(G::LeftFoot, target, nullptr, true, 1.0f, 1.0f, 1.0f);
    ik->ikControls.emplace_back(G::LeftHand, target, nullptr, true, 1.0f, 1.0f, 1.0f);
    // Compares addresses, so the result is the stored control and not a copy. Such a pointer holds
    // only until ikControls grows, as emplace_back may move the elements.
    EXPECT_EQ(ik->GetIKControl(G::LeftHand), &ik->ikControls[1]);
    EXPECT_EQ(ik->GetIKControl(G::RightHand), nullptr);
    // Switching the hands off also clears the manager's own ikActive, while the foot control keeps
    // its flag.
    ik->SetHandsIKState(false);
    EXPECT_FALSE(ik->ikActive);
    EXPECT_FALSE(ik->ikControls[1].ikActive);
    EXPECT_TRUE(ik->ikControls[0].ikActive);
    // clang-format off
    const std::pair<G, AvatarIKHint> hints[] = {{G::LeftFoot, AvatarIKHint::LeftKnee}, {G::RightFoot, AvatarIKHint::RightKnee},
                                               {G::LeftHand, AvatarIKHint::LeftElbow}, {G::RightHand, AvatarIKHint::RightElbow}};
    // clang-format on
    for (auto [goal, expected] : hints)
        EXPECT_EQ(IKControl(goal, nullptr, nullptr, true, 1, 1, 1).GetHint(), expected);
    // 7 matches none of the four goals in the table above, so this pins the fallback bone.
    EXPECT_EQ(IKControl(static_cast<G>(7), nullptr, nullptr, true, 1, 1, 1).GetHumanBodyBone(),
              HumanBodyBones::RightHand);
}

TEST_F(IKTest, BoneOverridesTurnABoneByTheirWeight) {
    // Half the weight of a 90 degree turn gives 45 degrees. The entry alone does nothing: the
    // first step runs with the overrides switched off and must leave the head at 0.
    ik->boneOverrides.push_back({0.5f, HumanBodyBones::Head, {0, 90, 0}});
    scene.Step(kFrame);
    EXPECT_NEAR(bones["Head"]->transform().localEulerAngles().y, 0, 1e-3f);  // overrides off
    ik->SetBonesOverridesState(true);
    scene.Step(kFrame);
    EXPECT_NEAR(bones["Head"]->transform().localEulerAngles().y, 45, 0.5f);
}

TEST_F(IKTest, ItAnnouncesItselfOnStartAndRunsItsPassCallbacks) {
    IKManager* announced = nullptr;
    // The fixture has already added the manager by now, so the event can be heard here only if it
    // is raised with the first frame and not from within AddComponent.
    auto c = IKManager::InitializedEvent.Connect([&](IKManager* m) { announced = m; });
    int before = 0, after = 0;
    ik->BeforeIKPass.Add([&] { ++before; });
    ik->AfterIKPass.Add([&] { ++after; });
    scene.Run(2, kFrame);
    EXPECT_EQ(announced, ik);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
}

// Poses of the right hand alone, and both hands in swapped order.
std::shared_ptr<IKPose> Pose(std::vector<IKControlDescription> controls) {
    // Takes the list by value and moves it in, so each pose owns its controls and a test may edit
    // one without affecting the others.
    auto p = std::make_shared<IKPose>();
    p->ikControls = std::move(controls);
    return p;
}
// Positions are relative to the character's root, not the world. hasHint is left at its default; a
// test that wants an elbow hint sets it on the result.
IKControlDescription Hand(G goal, Vec3 at, float turnDegrees = 0) {
    IKControlDescription d;
    d.bone = goal;
    d.position = at;
    d.rotation = AngleAxis(turnDegrees, {0, 1, 0});
    return d;
}

// Adds an IKPoseManager with three poses, reached at interpolator 0, 1 and 2. The base constructor
// runs first, so root and ik already exist here.
class IKPoseTest : public IKTest {
protected:
    IKPoseTest() {
        poser = &root->AddComponent<IKPoseManager>();
        poser->ikManager = ik;
        poser->poseSequence = std::make_shared<IKPoseSequence>();
        auto& poses = poser->poseSequence->poses;
        poses.push_back(
            Pose({Hand(G::RightHand, {0.3f, 1.2f, 0.3f}), Hand(G::LeftHand, {-0.3f, 1.2f, 0.3f})}));
        poses.push_back(
            Pose({Hand(G::RightHand, {0.4f, 1.6f, 0.2f}, 0), Hand(G::LeftHand, {-0.4f, 1.6f, 0.2f})}));
        // The third lists the hands the other way round and turns the right one.
        poses.push_back(
            Pose({Hand(G::LeftHand, {-0.2f, 1.0f, 0.4f}), Hand(G::RightHand, {0.2f, 1.0f, 0.4f}, 80)}));
    }
    // The dictionary is keyed by the goal's enum value as an int. Tests compare the local position
    // of the result, since the poses are stored in the character's space.
    Transform& GoalTarget(G goal) { return poser->dictGoalTransforms[static_cast<int>(goal)]->transform(); }
    IKPoseManager* poser = nullptr;
};

TEST_F(IKPoseTest, ItBuildsARuntimeContainerOfGoalsAndHints) {
    scene.Step(kFrame);
    ASSERT_TRUE(poser->initialized);
    Transform* box = root->transform().Find("[RUNTIME CONTAINER]");
    ASSERT_NE(box, nullptr);
    for (const char* name : {"LeftFoot", "RightFoot", "LeftHand", "RightHand", "LeftKnee", "RightKnee",
                             "LeftElbow", "RightElbow"})
        EXPECT_NE(box->Find(name), nullptr) << name;
    // The dictionary entry and the named child must be one and the same object, or moving a goal
    // would not move what the hierarchy shows.
    EXPECT_EQ(&GoalTarget(G::LeftHand), box->Find("LeftHand"));
    EXPECT_STREQ(poser->buttonCaption(), "Enter Pose Mode");
    poser->SwitchMode();
    EXPECT_STREQ(poser->buttonCaption(), "Exit Pose Mode");
}

// The whole part of the interpolator picks a pose and the fraction mixes in the next. At 1.25 the
// right hand's x is 0.4 + 0.25 * (0.2 - 0.4) = 0.35; pairing by place would mix it with the left
// hand's -0.2 and give 0.25. At 2 there is no next pose, and 7 and -3 are clamped to the ends.
TEST_F(IKPoseTest, TheInterpolatorMixesNeighbouringPosesGoalByGoal) {
    scene.Step(kFrame);
    // clang-format off
    const struct { float interpolator; float stored; Vec3 right; Vec3 left; } cases[] = {
        {0.5f,  0.5f, {0.35f, 1.4f, 0.25f}, {-0.35f, 1.4f, 0.25f}},
        {1.25f, 1.25f, {0.35f, 1.45f, 0.25f}, {-0.35f, 1.45f, 0.25f}},  // paired by goal, not by place
        {2,     2,    {0.2f, 1.0f, 0.4f},   {-0.2f, 1.0f, 0.4f}},
        {7,     2,    {0.2f, 1.0f, 0.4f},   {-0.2f, 1.0f, 0.4f}},
        {-3,    0,    {0.3f, 1.2f, 0.3f},   {-0.3f, 1.2f, 0.3f}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interpolator);
        poser->interpolator = c.interpolator;
        scene.Step(kFrame);
        // The clamped value is written back to the field, so 7 reads as 2 after the frame.
        EXPECT_FLOAT_EQ(poser->interpolator, c.stored);
        ExpectWithin(GoalTarget(G::RightHand).localPosition(), c.right, 1e-5f);
        ExpectWithin(GoalTarget(G::LeftHand).localPosition(), c.left, 1e-5f);
        // Checked after each case, so controls that piled up from frame to frame would show.
        ASSERT_EQ(ik->ikControls.size(), 2u);
        EXPECT_EQ(ik->ikControls[0].positionWeight, 1);
    }
    // The index of the last of three poses, not their number.
    EXPECT_EQ(poser->max, 2);
    poser->interpolator = 1.5f;
    scene.Step(kFrame);
    // Halfway between no turn in pose 1 and 80 degrees in pose 2. glm::angle returns radians,
    // hence the conversion.
    EXPECT_NEAR(glm::degrees(glm::angle(GoalTarget(G::RightHand).localRotation())), 40, 0.5f);
    ExpectWithin(At("RightHand"), root->transform().TransformPoint({0.3f, 1.3f, 0.3f}),
                 2e-3f);  // the hand follows
}

TEST_F(IKPoseTest, PoseModeShowsTheCurrentPoseExactly) {
    scene.Step(kFrame);
    poser->poseMode = true;
    // A mix would put the hand at x = 0.4 + 0.75 * (0.2 - 0.4) = 0.25. Pose mode drops the
    // fraction and shows pose 1; rounding to the nearest would have picked pose 2.
    poser->interpolator = 1.75f;
    scene.Step(kFrame);
    ExpectWithin(GoalTarget(G::RightHand).localPosition(), {0.4f, 1.6f, 0.2f}, 1e-6f);
}

TEST_F(IKPoseTest, AGoalTheNextPoseLacksHoldsItsPlace) {
    // Pose 1 lists the right hand first, so the last entry is the left one.
    poser->poseSequence->poses[1]->ikControls.pop_back();  // no left hand in pose 1
    scene.Step(kFrame);
    poser->interpolator = 0.5f;
    scene.Step(kFrame);
    ExpectWithin(GoalTarget(G::LeftHand).localPosition(), {-0.3f, 1.2f, 0.3f}, 1e-6f);
    // The controls follow the current pose, not the next: pose 2 does have a left hand, but it
    // gets no control.
    poser->interpolator = 1.5f;  // pose 1 has only the right hand: one control
    scene.Step(kFrame);
    EXPECT_EQ(ik->ikControls.size(), 1u);
}

TEST_F(IKPoseTest, AnEmptyOrMissingSequenceLeavesTheControlsAlone) {
    ik->ikControls.emplace_back(G::RightHand, target, nullptr, true, 1.0f, 1.0f, 1.0f);
    // The empty case must come first, because it still dereferences the sequence that the second
    // round sets to null.
    for (bool missing : {false, true}) {
        if (missing)
            poser->poseSequence = nullptr;
        else
            poser->poseSequence->poses.clear();
        poser->interpolator = 1.5f;
        scene.Run(2, kFrame);
        EXPECT_EQ(poser->interpolator, 0);
        EXPECT_EQ(poser->max, 0);
        EXPECT_EQ(ik->ikControls.size(), 1u);
    }
}

TEST_F(IKPoseTest, AnAppliedPoseShowsWithFullWeights) {
    // Moved and turned, so that root space and world space differ: the position (0.3, 1.2, 0.4)
    // ends up at (2.4, 1.2, -0.3). Storing it unconverted as a world position would fail below.
    root->transform().SetPosition({2, 0, 0});
    root->transform().SetRotation(AngleAxis(90, {0, 1, 0}));
    IKControlDescription d = Hand(G::RightHand, {0.3f, 1.2f, 0.4f});
    d.hasHint = true;
    d.hintPosition = {0.6f, 1.2f, -0.5f};
    // Called without a frame having run, so the goal and hint objects must be available on demand.
    poser->ApplyPose(*Pose({d}));
    ASSERT_EQ(ik->ikControls.size(), 1u);
    const IKControl& c = ik->ikControls[0];
    EXPECT_EQ(c.positionWeight, 1);
    EXPECT_EQ(c.rotationWeight, 1);
    ExpectWithin(c.target->transform().position(), root->transform().TransformPoint(d.position), 1e-5f);
    ASSERT_TRUE(c.hint);
    // The hint is the manager's own elbow object, chosen to match the goal's side.
    EXPECT_EQ(c.hint.get(), poser->dictHintTransforms[static_cast<int>(AvatarIKHint::RightElbow)].get());
    ExpectWithin(c.hint->transform().position(), root->transform().TransformPoint(d.hintPosition), 1e-5f);
}

}  // namespace
