// The tutorial hand, the merge camera rig and the camera target, on small scenes and in the
// shipped main scene.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "board/ball.h"
#include "board/spawner.h"
#include "feedback/backdrop_shift.h"
#include "feedback/brenk_hand.h"
#include "feedback/brenk_merge_camera.h"
#include "feedback/camera_target.h"
#include "feedback/first_level_only.h"
#include "flow/level_manager_base.h"
#include "game_types.h"
#include "platform/animation/animator.h"
#include "platform/asset.h"
#include "platform/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "player/player_controller.h"
#include "support/game_journey.h"

using namespace engine;

namespace {

// Plays feedback objects through short stretches of fixed sixtieth-of-a-second frames and reads
// their state off the scene. Templates or hand-built objects go into the fixture's scene, game
// events are raised directly in place of real shots, merges and level loads, and the checks follow
// either at once or after some frames. The events belong to classes, not to a scene, so a leftover
// listener from an earlier case would hear them too. The last test leaves the fixture's scene
// empty and runs the shipped one instead.
constexpr float kFrame = 1.0f / 60;

class AnimationFeedbackTest : public ::testing::Test {
protected:
    // Type registration and the asset root come first, because the tests load templates by
    // relative path and read game components from the result.
    AnimationFeedbackTest() {
        RegisterGameTypes(TypeRegistry::Instance());
        Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    }
    // The shipped hand, on its own.
    SceneObject& Hand() {
        // One frame is stepped before the hand is returned, so a test finds its animator already
        // running in Idle.
        SceneObject* hand = Instantiate(*Template::Load("templates/tutorial_hand.json"));
        scene.Step(kFrame);
        return *hand;
    }
    Scene scene;
};

// The shot is raised twice to show that the hand returns to Idle and can tap again, not just once.
// After the merge another shot and another merge follow, and neither may bring the hand back.
TEST_F(AnimationFeedbackTest, TheHandTapsWithEveryShotUntilTheFirstMergeHidesItForGood) {
    SceneObject& hand = Hand();
    Animator& animator = *hand.GetComponent<Animator>();
    ASSERT_EQ(hand.GetComponent<BrenkHand>()->animator.get(), &animator);
    EXPECT_EQ(hand.GetComponent<BrenkHand>()->id, Animator::StringToHash("Tap"));
    EXPECT_TRUE(animator.IsInState("Idle"));

    for (int shot = 0; shot < 2; ++shot) {
        FSM::PlayerController::PlayerShotEvent.Raise();
        scene.Step(kFrame);
        // One frame after the shot the animator may still be blending out of Idle, so a running
        // transition counts as well as Tap itself.
        EXPECT_TRUE(animator.IsInState("Tap") || animator.IsInTransition()) << "shot " << shot;
        // Sixty frames are one second, long enough for the tap to play out and fall back to Idle.
        scene.Run(60, kFrame);
        EXPECT_TRUE(animator.IsInState("Idle")) << "shot " << shot;
    }

    Spawner::MergeEvent.Raise();
    // Checked without a frame in between: the merge event itself hides the hand.
    EXPECT_FALSE(hand.activeSelf());
    FSM::PlayerController::PlayerShotEvent.Raise();
    Spawner::MergeEvent.Raise();
    scene.Run(5, kFrame);
    EXPECT_FALSE(hand.activeSelf());
}

TEST_F(AnimationFeedbackTest, TheTapPressesTheHandDownAndFlashesTheRipple) {
    SceneObject& hand = Hand();
    Transform& pivot = *hand.transform().Find("Pivot");
    Transform& ripple = *hand.transform().Find("Pivot/Ripple");
    // The resting height is read before the shot, so the press is measured against the template's
    // own pose and not a fixed number.
    const float restY = pivot.localPosition().y;
    std::vector<MeshRenderer*> ring;  // the ripple is a ring of beads
    ripple.gameObject().GetComponentsInChildren(ring);
    ASSERT_GE(ring.size(), 8u);
    FSM::PlayerController::PlayerShotEvent.Raise();
    scene.Run(6, kFrame);  // the bottom of the press
    EXPECT_LT(pivot.localPosition().y, restY - 0.1f);
    EXPECT_LT(pivot.localScale().x, 0.95f);
    // The ripple's size at the bottom of the press, 0.1 s in, is the baseline for the spread
    // measured 12 frames later, 0.3 s after the shot.
    const float pressed = ripple.localScale().x;
    for (MeshRenderer* bead : ring) EXPECT_GT(bead->renderedMaterial()->GetColor("_BaseColor").a, 0.4f);
    scene.Run(12, kFrame);
    EXPECT_GT(ripple.localScale().x, 1.5f * pressed) << "the ring spreads out from the fingertip";
    scene.Run(60, kFrame);
    for (MeshRenderer* bead : ring) EXPECT_NEAR(bead->renderedMaterial()->GetColor("_BaseColor").a, 0, 1e-3f);
}

TEST_F(AnimationFeedbackTest, TheMergeCameraRigIsOffUntilTheFirstMergeThenLiftsTheBackdropForGood) {
    Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera.isMain = true;
    camera.backgroundGradient = true;
    camera.backgroundColor = ColorRGBA{0.54f, 0.57f, 0.69f, 1};
    camera.backgroundBottomColor = ColorRGBA{0.27f, 0.29f, 0.4f, 1};
    camera.vignette = 0.35f;
    // A copy, not a reference, since the shift changes the camera's colour in place.
    const ColorRGBA authoredTop = camera.backgroundColor;
    SceneObject& rig = *Instantiate(*Template::Load("templates/merge_camera_rig.json"));
    // The true lets the search include inactive objects; the rig starts switched off, so the
    // component would otherwise be missed.
    BackdropShift* shift = rig.GetComponentInChildren<BackdropShift>(true);
    ASSERT_NE(shift, nullptr) << "the rig shows the player something";
    EXPECT_FALSE(rig.activeSelf());
    scene.Run(90, kFrame);
    EXPECT_FALSE(rig.activeSelf());
    EXPECT_EQ(camera.backgroundColor, authoredTop) << "nothing changes before the first merge";
    EXPECT_EQ(camera.vignette, 0.35f);
    Spawner::MergeEvent.Raise();
    EXPECT_TRUE(rig.activeSelf());
    // The cast binds before the division, so the frame count is cut to a whole number and then
    // halved: a one second shift gives about 30 frames. The colour must then lie strictly between
    // the authored and the final one.
    scene.Run(static_cast<int>(shift->duration / kFrame) / 2, kFrame);
    EXPECT_GT(camera.backgroundColor.r, authoredTop.r) << "the light comes up over a moment";
    EXPECT_LT(camera.backgroundColor.r, shift->topColor.r);
    // The second merge arrives in mid-shift. A whole duration is run after it, so the final
    // colours are due whether or not it starts the blend again.
    Spawner::MergeEvent.Raise();
    // Two spare frames cover the fraction lost in the cast, so the exact comparisons below see the
    // finished shift.
    scene.Run(static_cast<int>(shift->duration / kFrame) + 2, kFrame);
    EXPECT_TRUE(rig.activeSelf());
    EXPECT_EQ(camera.backgroundColor, shift->topColor);
    EXPECT_EQ(camera.backgroundBottomColor, shift->bottomColor);
    EXPECT_EQ(camera.vignette, shift->vignette);
    LevelManagerBase::LevelLoadedEvent.Raise(nullptr);  // and stays for the next level
    scene.Run(3, kFrame);
    EXPECT_EQ(camera.backgroundColor, shift->topColor);
}

TEST_F(AnimationFeedbackTest, TheCameraTargetMovesToTheWinningBall) {
    SceneObject& target = scene.CreateObject("CameraTarget");
    target.AddComponent<CameraTarget>();
    SceneObject& board = scene.CreateObject("Board");
    board.transform().SetPosition({0, 0, 3});
    SceneObject& ballObject = scene.CreateObject("Ball", &board.transform());
    ballObject.transform().SetLocalPosition({0, 2, 1});
    Ball& ball = ballObject.AddComponent<Ball>();
    scene.Step(kFrame);
    Spawner::TargetReachedEvent.Raise(&ball);
    // The board's (0, 0, 3) plus the ball's local (0, 2, 1) gives (0, 2, 4), so the target must
    // take the world position. A copied local position would give (0, 2, 1).
    EXPECT_EQ(target.transform().position(), Vec3(0, 2, 4));
}

TEST_F(AnimationFeedbackTest, TheHandStaysOnlyOnTheTutorialLevel) {
    // One variable serves all the rows; the load event carries no level here, so the index must be
    // set before each raise.
    auto index = std::make_shared<IntVariable>();
    // clang-format off
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {7, false}};
    // clang-format on
    for (auto [level, shown] : cases) {
        SceneObject& hand = scene.CreateObject("Hand");
        hand.AddComponent<FirstLevelOnly>().levelIndex = index;
        index->SetValue(level);
        LevelManagerBase::LevelLoadedEvent.Raise(nullptr);
        EXPECT_EQ(hand.activeSelf(), shown) << "level index " << level;
        // Gone is gone: coming back to the tutorial level does not bring the hand back.
        index->SetValue(0);
        LevelManagerBase::LevelLoadedEvent.Raise(nullptr);
        EXPECT_EQ(hand.activeSelf(), shown) << "level index " << level;
        // Each row's hand is destroyed before the next, or it would go on hearing the load events
        // raised for later rows.
        scene.DestroyImmediate(hand);
    }
}

TEST_F(AnimationFeedbackTest, TheMainSceneCarriesTheHandTheRigAndTheTarget) {
    test_support::GameUnderTest game("feedback");
    game.StartWithSeed(test_support::kUnseeded);
    Scene& shipped = game.scene();
    shipped.Run(3, kFrame);
    SceneObject* hand = shipped.FindObject("TutorialHand");
    ASSERT_NE(hand, nullptr);
    // Unlike activeSelf, this also fails if a parent of the hand is switched off.
    EXPECT_TRUE(hand->activeInHierarchy());  // a first launch starts on the tutorial level
    EXPECT_TRUE(hand->GetComponent<Animator>()->IsInState("Idle"));
    SceneObject* rig = shipped.FindObject("MergeCameraRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->activeSelf());
    ASSERT_NE(shipped.FindObject("CameraTarget"), nullptr);
    EXPECT_NE(shipped.FindObject("CameraTarget")->GetComponent<CameraTarget>(), nullptr);
}

}  // namespace
