// The camera turns to the winning ball smoothly when the target is reached, and eases back to its
// framing when the next level loads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/level.h"
#include "board/spawner.h"
#include "flow/level_manager_base.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "player/camera_follow.h"
#include "player/camera_framing.h"
#include "support/less_motion.h"

namespace {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

// Clamped because rounding can push the dot product of two nearly equal unit vectors just past 1,
// where acos gives NaN and the comparisons on the angle would fail. Neither vector may have zero
// length, since normalize divides by it.
float Degrees(const Vec3& a, const Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class CameraFollowTest : public ::testing::Test {
protected:
    CameraFollowTest() {
        engine::Input::SetScreenSize({1080, 1920});
        engine::SceneObject& object = scene.CreateObject("Main Camera");
        object.transform().SetLocalEulerAngles({16, -62, 0});
        object.AddComponent<engine::Camera>().isMain = true;
        framing = &object.AddComponent<CameraFraming>();
        follow = &object.AddComponent<CameraFollow>();
        // Half a second is 30 frames of kFrame, so the tests' loops of 45 and 40 frames run past
        // the end of either ease.
        follow->easeInDuration = 0.5f;
        follow->easeOutDuration = 0.5f;
        target = &scene.CreateObject("CameraTarget");
        level = &scene.CreateObject("Level").AddComponent<Level>();
        level->info.table = {{{0, 1, 2}}, {{1, 2}}, {{0}}};
        scene.Step(kFrame);
        Load();
    }
    // Steps one frame after raising the event, so a check right after Load sees the first frame of
    // whatever the load started. The constructor calls it too: each test begins with a level
    // already loaded.
    void Load() {
        LevelManagerBase::LevelLoadedEvent.Raise(level);
        scene.Step(kFrame);
    }
    engine::Transform& camera() { return framing->transform(); }
    // Measured from where the camera is now, so the angle changes when the camera moves as well as
    // when it turns.
    float OffTarget() {
        return Degrees(camera().forward(), target->transform().position() - camera().position());
    }

    engine::Scene scene;
    // Borrowed from the scene, which owns the objects behind these pointers.
    CameraFraming* framing = nullptr;
    CameraFollow* follow = nullptr;
    engine::SceneObject* target = nullptr;
    Level* level = nullptr;
};

TEST_F(CameraFollowTest, TheCameraTurnsToTheTargetSmoothlyAndEasesBackOnTheNextLevel) {
    const Vec3 framedPosition = camera().position(), framedForward = camera().forward();
    target->transform().SetPosition({0, 2, 5});  // where the CameraTarget goes: the winning ball
    const float before = OffTarget();
    ASSERT_GT(before, 5.0f) << "the target must start away from the middle of the picture";
    scene.Step(kFrame);
    EXPECT_NEAR(OffTarget(), before, 1e-3f) << "the camera moved before the target was reached";

    // No ball is passed: the aim has to come from the CameraTarget object placed above.
    Spawner::TargetReachedEvent.Raise(nullptr);
    std::vector<float> angles;
    for (int frame = 0; frame < 45; ++frame) {
        scene.Step(kFrame);
        angles.push_back(OffTarget());
    }
    for (std::size_t i = 1; i < angles.size(); ++i) {
        EXPECT_LE(angles[i], angles[i - 1] + 1e-3f) << "frame " << i << " turned away again";
        // An even turn over 30 frames would take about 3.3% of the angle per frame; 12% leaves
        // room for the faster middle of an ease but fails a snap. From 10 degrees off, a frame may
        // turn 1.2 at most.
        EXPECT_LT(angles[i - 1] - angles[i], before * 0.12f) << "frame " << i << " jerked";
    }
    // Compares the second frame's turn with the thirteenth's, near the middle of the 30-frame
    // ease.
    EXPECT_LT(angles[0] - angles[1], angles[11] - angles[12]) << "the turn starts gently";
    // The camera goes only lookWeight of the way. With a weight of 0.8 and 10 degrees to start, 2
    // would remain and 3 is the limit.
    EXPECT_LT(angles.back(), before * (1 - follow->lookWeight) + 1.0f) << "the turn did not arrive";
    EXPECT_LT(glm::length(camera().position() - target->transform().position()),
              glm::length(framedPosition - target->transform().position()))
        << "the camera does not close in";

    // The next level: back to the framing, from where the camera is, without a jump.
    const Vec3 lookingAt = camera().forward();
    Load();
    EXPECT_LT(Degrees(camera().forward(), lookingAt), 3.0f) << "the camera jumped back";
    // With the step inside Load this makes 41 frames, past the 30 of the ease back.
    for (int frame = 0; frame < 40; ++frame) scene.Step(kFrame);
    EXPECT_LT(Degrees(camera().forward(), framedForward), 0.01f);
    EXPECT_LT(glm::length(camera().position() - framedPosition), 1e-3f);
    EXPECT_FALSE(follow->following());
}

TEST_F(CameraFollowTest, WithLessMotionTheCameraKeepsItsFramingThroughAWin) {
    // A named local, so it lasts to the end of the test; a temporary would be gone before the win
    // is raised.
    const LessMotion lessMotion;
    const Vec3 framedPosition = camera().position(), framedForward = camera().forward();
    target->transform().SetPosition({0, 2, 5});
    Spawner::TargetReachedEvent.Raise(nullptr);
    for (int frame = 0; frame < 45; ++frame) scene.Step(kFrame);
    EXPECT_FALSE(follow->following());
    EXPECT_LT(Degrees(camera().forward(), framedForward), 0.01f);
    EXPECT_LT(glm::length(camera().position() - framedPosition), 1e-4f);
    Load();
    EXPECT_LT(glm::length(camera().position() - framedPosition), 1e-4f) << "nothing to ease back from";
}

TEST_F(CameraFollowTest, ALevelLoadWithoutAWinLeavesTheFramingAlone) {
    const Vec3 framedPosition = camera().position();
    // The second load in a row with no win between, after the one in the constructor.
    Load();
    EXPECT_LT(glm::length(camera().position() - framedPosition), 1e-4f);
    EXPECT_FLOAT_EQ(follow->weight(), 0.0f);
}

}  // namespace
