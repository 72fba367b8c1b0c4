/*
 * Exercises an animator that runs a controller of states, parameters and transitions and writes
 * the blended clip values to transforms, graphics and materials. The fixture registers the
 * component types and builds a small hand with one finger before a test loads its controller from
 * JSON. Tests then set parameters or play a state, and advance time either with scene steps, which
 * run the whole frame, or with Evaluate, which moves one animator by the given seconds. Much is
 * read off the finger's local height: Idle holds it at 2, while Tap dips from 0 to -1 and returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/animation/damping.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_types.h"
#include "platform/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"
#include "support/counting_allocator.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Goes through the normal asset loading, so a bad controller throws AssetError from here. An asset
// of another type would come back as null.
std::shared_ptr<AnimatorController> ControllerFrom(const json& j) {
    return std::dynamic_pointer_cast<AnimatorController>(Assets::FromJson(j, {"test controller", "", ""}));
}

// A clip that moves "Finger" down 1 and back over one second and squeezes the root's x scale.
const json kTapClip = {
    {"type", "AnimationClip"},
    {"curves",
     {{{"path", "Finger"}, {"property", "localPosition.y"}, {"curve", {{0, 0}, {0.5, -1}, {1, 0}}}},
      {{"path", ""}, {"property", "localScale.x"}, {"curve", {{0, 1}, {1, 0.5}}}}}}};
// A constant height of 2, outside Tap's range of -1 to 0 and unlike the authored 0, so the height
// alone tells which state is driving the finger.
const json kIdleClip = {
    {"type", "AnimationClip"},
    {"length", 2},
    {"curves", {{{"path", "Finger"}, {"property", "localPosition.y"}, {"curve", {{0, 2}, {2, 2}}}}}}};

// Idle goes to Tap on the trigger; Tap returns with no condition, once its exit time of 1 is
// reached, the end of its one-second clip. The fade applies to the way in only, and 0 switches at
// once.
json HandController(float fade = 0) {
    return {
        {"type", "AnimatorController"},
        {"parameters", {{{"name", "Tap"}, {"kind", "Trigger"}}}},
        {"states",
         {{{"name", "Idle"}, {"clip", kIdleClip}}, {{"name", "Tap"}, {"clip", kTapClip}, {"loop", false}}}},
        {"transitions",
         {{{"from", "Idle"}, {"to", "Tap"}, {"duration", fade}, {"conditions", {{{"parameter", "Tap"}}}}},
          {{"from", "Tap"}, {"to", "Idle"}, {"duration", 0}, {"hasExitTime", true}, {"exitTime", 1}}}}};
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationTypes(TypeRegistry::Instance());
        RegisterRenderTypes(TypeRegistry::Instance());
        RegisterUiTypes(TypeRegistry::Instance());
        root = &scene.CreateObject("Hand");
        // Uneven, non-zero positions here and on the finger make it visible if a channel that no
        // curve names is overwritten.
        root->transform().SetLocalPosition({5, 6, 7});
        finger = &scene.CreateObject("Finger", &root->transform());
        finger->transform().SetLocalPosition({0.25f, 0, 0});
    }
    Animator& AddAnimator(const json& controller) {
        Animator& a = root->AddComponent<Animator>();
        a.controller = ControllerFrom(controller);
        return a;
    }
    // Local height, so the root's own y of 6 does not enter into it.
    float FingerY() const { return finger->transform().localPosition().y; }

    Scene scene;
    SceneObject* root = nullptr;
    SceneObject* finger = nullptr;
};

TEST(SmoothDamp, ApproachesTheTargetWithoutOvershootAndSettlesInAboutTheDampTime) {
    float value = 0, velocity = 0, previous = 0;
    int frames = 0;
    // The limit of 600 frames, 10 seconds, ends the loop if the value never gets to 0.99; the time
    // check below then fails.
    for (; frames < 600 && value < 0.99f; ++frames) {
        value = SmoothDamp(value, 1, velocity, 0.3f, kFrame);
        // Each step may only move toward the target: falling back or passing 1 would mean the
        // spring oscillates.
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 1.0f);
        previous = value;
    }
    // A critically damped spring with omega = 2 / 0.3 is 99 % there after about 1 s.
    EXPECT_NEAR(frames * kFrame, 1.0f, 0.15f);
    // A frame far longer than the damp time lands on the target rather than past it.
    velocity = 0;
    const float landed = SmoothDamp(0, 1, velocity, 0.01f, 10);
    EXPECT_LE(landed, 1.0f);
    EXPECT_NEAR(landed, 1.0f, 1e-5f);
    // A damp time of 0 means no smoothing: the value is at the target after one call.
    EXPECT_FLOAT_EQ(SmoothDamp(0.2f, 1, velocity, 0, kFrame), 1.0f);
}

TEST_F(AnimatorTest, DampedFloatKeepsItsVelocityAcrossCallsAndAPlainSetStopsIt) {
    json c = HandController();
    c["parameters"].push_back({{"name", "Speed"}, {"kind", "Float"}, {"defaultValue", 0.5}});
    Animator& a = AddAnimator(c);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.5f);
    // The hash of a name addresses the same parameter as the name itself, as the reads and writes
    // below show.
    const int id = Animator::StringToHash("Speed");
    a.SetFloat(id, 1.5f, 0.2f, kFrame);
    const float first = a.GetFloat(id) - 0.5f;
    a.SetFloat(id, 1.5f, 0.2f, kFrame);
    // The second step's own gain, with the first step's taken off.
    const float second = a.GetFloat(id) - 0.5f - first;
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);  // the spring picked up speed
    a.SetFloat(id, 0.0f);
    EXPECT_FLOAT_EQ(a.GetFloat(id), 0.0f);
    a.SetFloat(id, 1.0f, 0.2f, kFrame);
    // Both first steps start 1 away from their target, 0.5 to 1.5 and 0 to 1, so they match only
    // if the plain set cleared the velocity. Left-over speed would make this one larger.
    EXPECT_NEAR(a.GetFloat(id), first / 1.0f, 0.01f);  // from rest again: the same first step per unit
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumedByIt) {
    Animator& a = AddAnimator(HandController());
    scene.Step(kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FLOAT_EQ(FingerY(), 2);

    a.SetTrigger("Tap");
    // A waiting trigger reads as true, and turns false once a transition has used it.
    EXPECT_TRUE(a.GetBool("Tap"));
    scene.Step(kFrame);
    // With a fade of 0 the switch is complete within the same step.
    EXPECT_TRUE(a.IsInState("Tap"));
    EXPECT_FALSE(a.GetBool("Tap"));

    // One trigger, one tap: after the clip's second the hand is back to idle and stays there.
    scene.Run(70, kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
    // 70 frames are about 1.17 seconds, longer than a whole tap. A trigger that was not consumed
    // would have started another one by now.
    scene.Run(70, kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, ATriggerNoTransitionCanUseWaitsUntilOneCanOrItIsReset) {
    Animator& a = AddAnimator(HandController());
    a.Play("Tap");
    a.SetTrigger("Tap");  // Tap has no transition on the trigger: it is kept for Idle
    scene.Step(kFrame);
    EXPECT_TRUE(a.IsInState("Tap"));
    EXPECT_TRUE(a.GetBool("Tap"));
    scene.Run(61, kFrame);  // back to Idle at the exit time, then straight into Tap again
    EXPECT_TRUE(a.IsInState("Tap"));
    EXPECT_FALSE(a.GetBool("Tap"));

    // The second tap runs out, and with no trigger left the hand settles in Idle.
    scene.Run(61, kFrame);
    a.SetTrigger("Tap");
    // Withdrawn before any step could see it, so the trigger starts nothing.
    a.ResetTrigger("Tap");
    scene.Step(kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
}

// The value is a float for all kinds: non-zero stands for true in a Bool row, and Int rows are
// cast.
struct ConditionCase {
    const char* kind;
    const char* mode;
    float threshold;
    float value;
    bool fires;
};

// Greater is strict, as the row with 3 against 3 shows. The states have no clips, so nothing but
// the condition decides the outcome.
TEST_F(AnimatorTest, TransitionsTestBoolsIntsAndFloats) {
    // clang-format off
    const ConditionCase cases[] = {
        {"Bool",  "If",       0,    1,    true},
        {"Bool",  "If",       0,    0,    false},
        {"Bool",  "IfNot",    0,    0,    true},
        {"Int",   "Equals",   3,    3,    true},
        {"Int",   "Equals",   3,    2,    false},
        {"Int",   "NotEqual", 3,    2,    true},
        {"Int",   "Greater",  3,    4,    true},
        {"Int",   "Greater",  3,    3,    false},
        {"Float", "Greater",  0.5f, 0.6f, true},
        {"Float", "Less",     0.5f, 0.6f, false},
        {"Float", "Less",     0.5f, 0.4f, true},
    };
    // clang-format on
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.mode + " " + std::to_string(c.value));
        SceneObject& o = scene.CreateObject("Switch");
        Animator& a = o.AddComponent<Animator>();
        a.controller = ControllerFrom(
            {{"type", "AnimatorController"},
             {"parameters", {{{"name", "P"}, {"kind", c.kind}}}},
             {"states", {{{"name", "Off"}}, {{"name", "On"}}}},
             {"transitions",
              {{{"from", "Off"},
                {"to", "On"},
                {"conditions", {{{"parameter", "P"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}});
        if (std::string(c.kind) == "Bool") a.SetBool("P", c.value != 0);
        if (std::string(c.kind) == "Int") a.SetInteger("P", static_cast<int>(c.value));
        if (std::string(c.kind) == "Float") a.SetFloat("P", c.value);
        scene.Step(kFrame);
        // The transition has no duration of its own here, so being in On and still fading toward
        // it both count as fired.
        EXPECT_EQ(a.IsInState("On") || a.IsInTransition(), c.fires);
        // Removed at once so that the animators of earlier rows take no part in later steps.
        scene.DestroyImmediate(o);
    }
}

TEST_F(AnimatorTest, ClipsDriveTheirChannelsAndLeaveTheRestAsAuthored) {
    Animator& a = AddAnimator(HandController());
    a.Play("Tap");
    // Evaluate adds to the state's time: this call reaches 0.25 seconds and the next one 0.5, the
    // bottom of the dip.
    a.Evaluate(0.25f);
    EXPECT_NEAR(FingerY(), -0.5f, 0.1f);  // eased on the way down
    a.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(FingerY(), -1);
    // Half-way from 1 to 0.5 on the scale curve.
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 0.75f);
    // Channels no curve names keep the values the objects had.
    EXPECT_FLOAT_EQ(finger->transform().localPosition().x, 0.25f);
    EXPECT_EQ(root->transform().localPosition(), Vec3(5, 6, 7));
    EXPECT_FLOAT_EQ(root->transform().localScale().y, 1);
}

TEST_F(AnimatorTest, ACrossfadeBlendsTheTwoStatesByItsProgress) {
    Animator& a = AddAnimator(HandController(0.2f));
    // Enters Idle without letting time pass, so the fade below starts from a known state.
    a.Evaluate(0);
    a.SetTrigger("Tap");
    a.Evaluate(0);  // the fade starts, Tap at its first key
    EXPECT_TRUE(a.IsInTransition());
    // 0.1 of the 0.2 seconds gives a weight of 0.5, while Tap's own clock has reached 0.1.
    a.Evaluate(0.1f);  // half-way: Idle's 2 and Tap's value at 0.1 s, evenly mixed
    auto tap = std::dynamic_pointer_cast<AnimationClip>(Assets::FromJson(kTapClip, {"clip", "", ""}));
    // Taken from the clip's own curves, since easing between the keys makes the value at 0.1
    // awkward to write by hand. Index 0 is the finger's height, 1 the root's scale.
    const float tapAt01 = tap->curves[0].curve.Evaluate(0.1f);
    const float scaleAt01 = tap->curves[1].curve.Evaluate(0.1f);
    EXPECT_NEAR(FingerY(), 0.5f * 2 + 0.5f * tapAt01, 1e-4f);
    // The root's scale only exists in Tap: it blends from its rest value 1.
    EXPECT_NEAR(root->transform().localScale().x, 0.5f * 1 + 0.5f * scaleAt01, 1e-4f);
    // Brings the fade to its full 0.2 seconds, after which Tap alone remains.
    a.Evaluate(0.1f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.IsInState("Tap"));
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOthersHoldTheirLastKey) {
    Animator& a = AddAnimator(HandController());
    a.Play("Tap");
    // Just short of the end, where the exit to Idle has not happened yet and the height is close
    // to the last key's 0.
    a.Evaluate(0.999f);
    const float end = FingerY();
    a.Play("Tap");
    a.Evaluate(5);  // long past the end: a one-shot holds its end (and then exits to Idle)
    EXPECT_NEAR(end, 0, 1e-2f);

    json spin = {
        {"type", "AnimatorController"},
        {"states",
         {{{"name", "Spin"},
           {"clip",
            {{"type", "AnimationClip"},
             {"curves",
              {{{"path", ""}, {"property", "localEulerAngles.y"}, {"curve", {{0, 0}, {1, 90}}}}}}}}}}}};
    // Turns each [time, value] pair into the object form, which can also name the tangents; linear
    // ones make the angle proportional to time.
    for (auto& k : spin["states"][0]["clip"]["curves"][0]["curve"])
        k = {{"time", k[0]}, {"value", k[1]}, {"tangents", "linear"}};
    SceneObject& top = scene.CreateObject("Top");
    Animator& s = top.AddComponent<Animator>();
    s.controller = ControllerFrom(spin);
    // The state does not mention looping, so it repeats: 2.5 seconds into a one-second clip is
    // 0.5, half of 90 degrees.
    s.Evaluate(2.5f);
    EXPECT_NEAR(top.transform().localEulerAngles().y, 45, 1e-3f);
}

TEST_F(AnimatorTest, ColourCurvesDriveAGraphicOrANamedMaterialColour) {
    SceneObject& glow = scene.CreateObject("Glow", &root->transform());
    auto shared = std::make_shared<Material>();
    shared->SetColor("_BaseColor", {1, 1, 1, 1});
    glow.AddComponent<MeshRenderer>().SetSharedMaterial(shared);
    // The finger carries a graphic whose colour is a plain field, while Glow has a renderer whose
    // colour lives in a material under a name.
    Image& image = finger->AddComponent<Image>();
    image.color = {1, 0, 0, 1};

    json clip = {{"type", "AnimationClip"},
                 {"curves",
                  {{{"path", "Finger"}, {"property", "color.a"}, {"curve", {{0, 1}, {1, 0}}}},
                   {{"path", "Glow"},
                    {"property", "color.g"},
                    {"colorProperty", "_BaseColor"},
                    {"curve", {{0, 0}, {1, 0}}}}}}};
    Animator& a = AddAnimator(
        {{"type", "AnimatorController"}, {"states", {{{"name", "Fade"}, {"clip", clip}, {"loop", false}}}}});
    // At 1 second both curves have reached 0, and the state holds its end because it does not
    // loop. Only the named channel changes: alpha on the image, green on the material.
    a.Evaluate(1);
    EXPECT_EQ(image.color, (ColorRGBA{1, 0, 0, 0}));
    MeshRenderer& r = *glow.GetComponent<MeshRenderer>();
    // The animated colour is found on the material the renderer draws with, not on the shared one,
    // which other objects could be using.
    EXPECT_EQ(r.renderedMaterial()->GetColor("_BaseColor"), (ColorRGBA{1, 0, 1, 1}));
    EXPECT_EQ(shared->GetColor("_BaseColor"), (ColorRGBA{1, 1, 1, 1}));  // the shared asset is untouched
}

// The weight runs linearly between the thresholds 0 and 2: speed 0.5 is a quarter of the way, so
// heights 0 and 10 mix to 2.5. Outside them the nearer clip plays alone, as -1 and 3 show.
TEST_F(AnimatorTest, ABlendWeighsTwoClipsByAFloatParameter) {
    // A single key holds its value at all times, so the result depends on the weights and not on
    // how far the clips have played.
    auto still = [](float y) {
        return json{{"type", "AnimationClip"},
                    {"length", 1},
                    {"curves", {{{"path", "Finger"}, {"property", "localPosition.y"}, {"curve", {{0, y}}}}}}};
    };
    json controller = json::parse(R"({"type": "AnimatorController", "parameters": [{"name": "Speed"}],
        "states": [{"name": "Move", "blendParameter": "Speed",
                    "blendClips": [{"threshold": 0}, {"threshold": 2}]}]})");
    controller["states"][0]["blendClips"][0]["clip"] = still(0);
    controller["states"][0]["blendClips"][1]["clip"] = still(10);
    Animator& a = AddAnimator(controller);
    // clang-format off
    const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {2, 10}, {3, 10}};
    // clang-format on
    for (auto [speed, y] : cases) {
        a.SetFloat("Speed", speed);
        a.Evaluate(kFrame);
        EXPECT_FLOAT_EQ(FingerY(), y) << "speed " << speed;
    }
}

TEST_F(AnimatorTest, AnimatorsEvaluateAfterUpdateAndBeforeLateUpdate) {
    // Update restarts Tap at 0.5, the bottom of its dip, in every frame, and LateUpdate records
    // the height it finds.
    struct Probe : Component {
        Animator* animator = nullptr;
        SceneObject* finger = nullptr;
        float seenInLateUpdate = 0;
        void Update() override { animator->Play("Tap", 0.5f); }
        void LateUpdate() override { seenInLateUpdate = finger->transform().localPosition().y; }
    };
    Animator& a = AddAnimator(HandController());
    Probe& probe = scene.CreateObject("Probe").AddComponent<Probe>();
    probe.animator = &a;
    probe.finger = finger;
    scene.Step(kFrame);
    // A step of zero length keeps the clip at exactly 0.5, where the height is -1; a normal frame
    // would move past that point.
    scene.Step(0);
    EXPECT_NEAR(probe.seenInLateUpdate, -1, 1e-3f);
}

// Two writes and one read of the same unknown name produce a single log line, so a misspelt name
// in per-frame code does not flood the log.
TEST_F(AnimatorTest, AnUnknownParameterIsIgnoredWithOneWarning) {
    Animator& a = AddAnimator(HandController());
    Log::Capture log;
    a.SetTrigger("Tapp");
    a.SetTrigger("Tapp");
    EXPECT_FALSE(a.GetBool("Tapp"));
    EXPECT_EQ(log.lines().size(), 1u);
    scene.Step(kFrame);
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesItsObjectsAloneAndRestartsWhenEnabled) {
    Animator& a = AddAnimator(HandController());
    a.SetTrigger("Tap");
    // 20 frames are a third of a second, well inside the tap.
    scene.Run(20, kFrame);
    ASSERT_TRUE(a.IsInState("Tap"));
    a.SetEnabled(false);
    // A height that neither clip produces. It survives three steps only if the disabled animator
    // writes nothing.
    finger->transform().SetLocalPosition({0, 9, 0});
    scene.Run(3, kFrame);
    EXPECT_FLOAT_EQ(FingerY(), 9);
    // Disabling also takes the animator off the system's list, so it is no longer counted.
    EXPECT_EQ(scene.Service<AnimationSystem>().count(), 0u);
    a.SetEnabled(true);
    scene.Step(kFrame);
    // Enabling starts again in the default state instead of resuming the tap where it stopped.
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FLOAT_EQ(FingerY(), 2);
}

// Each row pairs a broken controller with text that the error must contain, mostly the path to the
// field, such as transitions[0].to, and the name that was not found.
TEST_F(AnimatorTest, BadControllersNameTheFieldAndTheName) {
    // clang-format off
    const std::pair<json, std::string> cases[] = {
        {{{"type", "AnimatorController"}, {"states", json::array()}}, "states"},
        {{{"type", "AnimatorController"}, {"states", {{{"name", "A"}}}}, {"defaultState", "B"}}, "defaultState: no state named \"B\""},
        {{{"type", "AnimatorController"}, {"states", {{{"name", "A"}}}}, {"transitions", {{{"to", "C"}, {"hasExitTime", true}}}}}, "transitions[0].to: no state named \"C\""},
        {{{"type", "AnimatorController"}, {"states", {{{"name", "A"}}}}, {"transitions", {{{"to", "A"}, {"conditions", {{{"parameter", "X"}}}}}}}}, "transitions[0].conditions[0].parameter: no parameter named \"X\""},
        {{{"type", "AnimatorController"}, {"parameters", {{{"name", "F"}}}}, {"states", {{{"name", "A"}}}}, {"transitions", {{{"to", "A"}, {"conditions", {{{"parameter", "F"}}}}}}}}, "transitions[0].conditions[0].mode"},
        {{{"type", "AnimatorController"}, {"states", {{{"name", "A"}}}}, {"transitions", {{{"to", "A"}}}}}, "a transition needs a condition or an exit time"},
        {{{"type", "AnimatorController"}, {"states", {{{"name", "A"}, {"clip", {{"type", "AnimationClip"}, {"curves", {{{"property", "localScale.q"}}}}}}}}}}, "property"},
    };
    // clang-format on
    for (const auto& [controller, message] : cases) {
        try {
            ControllerFrom(controller);
            // Reached only when loading succeeds, which would otherwise pass unnoticed.
            ADD_FAILURE() << "loaded: " << controller.dump();
        } catch (const AssetError& e) {
            // Searches for a part of the message, so the wording around it may change freely.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// Everything that allocates once, such as entering states and taking a material, has to happen
// before the watch begins. The warm-up therefore runs Idle, the trigger, the fade and the first
// colour write.
TEST_F(AnimatorTest, ASteadyFrameAllocatesNothing) {
    SceneObject& glow = scene.CreateObject("Glow", &root->transform());
    glow.AddComponent<MeshRenderer>();
    // A fade above 0 brings the blending of two states into the measured frames.
    json c = HandController(0.1f);
    c["states"][1]["clip"]["curves"].push_back({{"path", "Glow"},
                                                {"property", "color.a"},
                                                {"colorProperty", "_BaseColor"},
                                                {"curve", {{0, 0}, {1, 1}}}});
    Animator& a = AddAnimator(c);
    scene.Run(5, kFrame);
    a.SetTrigger("Tap");
    scene.Run(5, kFrame);  // the renderer takes its own material on the first colour write
    // Counts from this point on, so nothing may be set up between here and the loop.
    test_support::AllocationWatch allocations;
    for (int i = 0; i < 200; ++i) {
        // Fires at frames 0, 70 and 140. The first arrives while the warm-up's tap is still
        // playing and waits for Idle, so the 200 frames cover pending triggers, fades and exits as
        // well as plain playback.
        if (i % 70 == 0) a.SetTrigger(Animator::StringToHash("Tap"));
        scene.Step(kFrame);
    }
    EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
