/*
 * Plays scripted pointer events into a scene and checks what a component sees in its Update, frame
 * by frame. The fixture installs a script as the input source, tests queue events for coming
 * frames and then step the scene, and a logging component records the flags and the position each
 * time. Events are addressed by absolute frame number, so tests count from the current frame
 * instead of assuming that it starts at zero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the pointer looked like to a component's Update, one entry per frame.
class PointerLog : public Component {
public:
    std::vector<std::string> frames;
    std::vector<Vec2> positions;

protected:
    // Packs the three flags into one string per frame, so "DH-" is a frame in which the pointer
    // went down and is held.
    void Update() override {
        std::string f;
        f += Input::GetPointerDown() ? 'D' : '-';
        f += Input::GetPointer() ? 'H' : '-';
        f += Input::GetPointerUp() ? 'U' : '-';
        frames.push_back(f);
        positions.push_back(Input::pointerPosition());
    }
};

class ScriptedPointer : public ::testing::Test {
protected:
    ScriptedPointer() { Input::SetSource(&script); }
    // Input holds a pointer to the fixture's script, so it must let go before the script is
    // destroyed.
    ~ScriptedPointer() override { Input::SetSource(nullptr); }

    // The frame number the next Step will have.
    static std::uint64_t Next(std::uint64_t ahead = 0) { return Time::frameCount() + 1 + ahead; }

    ScriptedInput script;
    Scene scene;
    // Initialised from scene, which therefore has to be declared above it.
    PointerLog& log = scene.CreateObject("log").AddComponent<PointerLog>();
};

TEST_F(ScriptedPointer, DownHeldUpFlagsLastOneFrameEach) {
    // Down falls on the second of the six frames and up on the fifth. Held is already off in the
    // frame of the release, and the position stays at the last event afterwards.
    script.Down(Next(1), {100, 200});
    script.Up(Next(4), {150, 250});

    scene.Run(6, kFrame);

    EXPECT_THAT(log.frames, ElementsAre("---", "DH-", "-H-", "-H-", "--U", "---"));
    EXPECT_THAT(log.positions, ElementsAre(Vec2(0, 0), Vec2(100, 200), Vec2(100, 200), Vec2(100, 200),
                                           Vec2(150, 250), Vec2(150, 250)));
}

TEST_F(ScriptedPointer, AMoveWhileHeldDragsWithoutPressingAgain) {
    script.Down(Next(0), {10, 10});
    script.Move(Next(1), {40, 10});
    script.Up(Next(2), {60, 10});

    scene.Run(3, kFrame);

    EXPECT_THAT(log.frames, ElementsAre("DH-", "-H-", "--U"));
    EXPECT_THAT(log.positions, ElementsAre(Vec2(10, 10), Vec2(40, 10), Vec2(60, 10)));
}

TEST_F(ScriptedPointer, TapPressesOneFrameAndReleasesTheNext) {
    // A tap spans two frames: this one presses in the third and releases in the fourth.
    script.Tap(Next(2), {10, 20});
    script.Tap(Next(0), {1, 2});  // pushed out of order: still played in frame order

    scene.Run(5, kFrame);

    EXPECT_THAT(log.frames, ElementsAre("DH-", "--U", "DH-", "--U", "---"));
    EXPECT_EQ(log.positions[0], Vec2(1, 2));
    EXPECT_EQ(log.positions[2], Vec2(10, 20));
}

TEST_F(ScriptedPointer, DownAndUpInOneFrameMakeATapThatIsOverByTheFrameEnd) {
    // Both edges fall in one frame, so down and up are set together while held is not, and the
    // position is that of the later event, (6, 6).
    script.Down(Next(), {5, 5});
    script.Up(Next(), {6, 6});

    scene.Run(2, kFrame);

    EXPECT_THAT(log.frames, ElementsAre("D-U", "---"));
    EXPECT_EQ(log.positions[0], Vec2(6, 6));
}

TEST_F(ScriptedPointer, EventsForFramesAlreadyPastAreDropped) {
    scene.Run(3, kFrame);
    // The count names the frame that has just run, so this event comes too late; had it been kept,
    // it would have competed with the press queued next.
    script.Down(Time::frameCount(), {1, 1});  // this frame is over
    script.Down(Next(), {2, 2});

    scene.Step(kFrame);

    EXPECT_EQ(log.frames.back(), "DH-");
    EXPECT_EQ(log.positions.back(), Vec2(2, 2));
}

TEST_F(ScriptedPointer, WithoutASourceThePointerStaysWhereItWas) {
    script.Down(Next(), {3, 4});
    scene.Step(kFrame);
    // Removing the source is not a release: the down flag clears after its frame, but the pointer
    // stays held at (3, 4).
    Input::SetSource(nullptr);

    scene.Step(kFrame);

    EXPECT_THAT(log.frames, ElementsAre("DH-", "-H-")) << "this frame's flags clear, nothing new happens";
    EXPECT_EQ(log.positions.back(), Vec2(3, 4));
    Input::SetScreenSize({720, 1280});
    EXPECT_EQ(Input::screenSize(), Vec2(720, 1280));
}

}  // namespace
