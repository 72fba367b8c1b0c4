/*
 * Checks how event assets reach the listeners that are enabled on them. A listener joins its
 * event's list when it is enabled and leaves when it is disabled or destroyed, and an invoke walks
 * that list from the newest entry to the oldest. Several tests change the list from inside a
 * response, since the walk has to survive that. The remaining ones cover logging, a listener with
 * no event, and how values and arrays are passed on.
 */
#include "foundation/game_events.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/scene.h"

using ::testing::ElementsAre;

namespace {

// Builds an object in the scene with a listener already tied to the event. The object owns the
// listener, so the returned reference is good only until that object or component is destroyed.
template <class Listener, class Asset>
Listener& MakeListener(engine::Scene& scene, const std::string& name, const std::shared_ptr<Asset>& event) {
    engine::SceneObject& object = scene.CreateObject(name);
    object.SetActive(false);  // the listener first enables with its event set, as when loaded
    auto& listener = object.AddComponent<Listener>();
    listener.Event = event;
    object.SetActive(true);
    return listener;
}

// A scene with listeners named A, B, C... on one parameterless event, each noting its name when
// called.
class ParameterlessEventTest : public ::testing::Test {
protected:
    ParameterlessEventTest() { event->SetName("CoinsArrived"); }

    ParameterlessGameEventListener& AddListener(const std::string& name) {
        auto& listener = MakeListener<ParameterlessGameEventListener>(scene, name, event);
        // The name is captured by value because the parameter is gone by the time the response
        // runs.
        listener.Response.listeners().Add([this, name] { called.push_back(name); });
        return listener;
    }

    void Invoke() { event->Invoke(raiser); }

    engine::Scene scene;
    std::shared_ptr<ParameterlessGameEvent> event = std::make_shared<ParameterlessGameEvent>();
    // Members initialize in declaration order, so the scene has to stay above this reference,
    // which is created from it.
    engine::Component& raiser = scene.CreateObject("CoinEffect").AddComponent<engine::Component>();
    std::vector<std::string> called;
};

TEST_F(ParameterlessEventTest, CallsTheMostRecentlyEnabledListenerFirst) {
    AddListener("A");
    auto& b = AddListener("B");
    AddListener("C");
    Invoke();
    EXPECT_THAT(called, ElementsAre("C", "B", "A"));

    called.clear();
    // Disabling takes B out and enabling appends it again, turning A, B, C into A, C, B. Walked
    // from the back, that gives B, C, A.
    b.SetEnabled(false);
    b.SetEnabled(true);
    Invoke();
    EXPECT_THAT(called, ElementsAre("B", "C", "A"));
}

TEST_F(ParameterlessEventTest, RegisteringTwiceKeepsOneEntry) {
    auto& a = AddListener("A");
    // The listener is already in the list from being enabled. A second entry would put A in the
    // result twice.
    event->RegisterListener(a);
    Invoke();
    EXPECT_THAT(called, ElementsAre("A"));
}

TEST_F(ParameterlessEventTest, InvokeLogsTheEventAndTheInvokerWithTheInvokerAsContext) {
    engine::Log::Capture log;
    Invoke();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Invoking CoinsArrived from CoinEffect");
    EXPECT_EQ(log.lines()[0].context, &raiser);
}

TEST_F(ParameterlessEventTest, DisabledAndDestroyedListenersAreNoLongerCalled) {
    auto& a = AddListener("A");
    auto& b = AddListener("B");
    a.SetEnabled(false);
    scene.DestroyImmediate(b.gameObject());
    AddListener("C");
    Invoke();
    EXPECT_THAT(called, ElementsAre("C"));
}

TEST_F(ParameterlessEventTest, AListenerThatDisablesItselfDoesNotDisturbTheWalk) {
    AddListener("A");
    AddListener("B");
    auto& c = AddListener("C");
    AddListener("D");
    // This response is added after the one that notes the name, so C is recorded before it leaves.
    // Removing C from index 2 leaves B and A at 1 and 0, where a walk going downwards still finds
    // them.
    c.Response.listeners().Add([&c] { c.SetEnabled(false); });
    Invoke();
    EXPECT_THAT(called, ElementsAre("D", "C", "B", "A"));
}

TEST_F(ParameterlessEventTest, AListenerEnabledDuringTheWalkWaitsForTheNextInvoke) {
    auto& late = AddListener("Late");
    late.SetEnabled(false);
    auto& a = AddListener("A");
    // Late is appended behind A while A is being called. The walk moves towards the front, so it
    // does not come to the new entry until the next invoke, when Late is the newest.
    a.Response.listeners().Add([&late] { late.SetEnabled(true); });
    Invoke();
    EXPECT_THAT(called, ElementsAre("A"));

    called.clear();
    Invoke();
    EXPECT_THAT(called, ElementsAre("Late", "A"));
}

TEST_F(ParameterlessEventTest, AResponseThatRemovesSeveralListenersEndsTheWalkSafely) {
    auto& a = AddListener("A");
    auto& b = AddListener("B");
    AddListener("C");
    auto& d = AddListener("D");
    // D takes itself, A and B away: the walk goes on from C, the list's new last entry.
    d.Response.listeners().Add([&] {
        d.SetEnabled(false);
        a.SetEnabled(false);
        b.SetEnabled(false);
    });
    // The walk starts at index 3 of A, B, C, D. After D's response only C is left, at index 0, so
    // the next index, 2, lies past the end and has to be brought back into range. C must still be
    // called, and just once.
    Invoke();
    EXPECT_THAT(called, ElementsAre("D", "C"));
}

TEST(GameEventListener, WithoutAnEventItWarnsAndStaysInert) {
    engine::Log::Capture log;
    engine::Scene scene;
    auto& listener = scene.CreateObject("Orphan").AddComponent<GameEvent_Vector3_Listener>();
    listener.SetEnabled(false);
    // Being enabled and then disabled without an event gives one warning in total, not one for
    // each step.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("Orphan"));
}

TEST(GameEventVector3, PassesTheValueToEveryListenerWithoutALine) {
    engine::Scene scene;
    auto event = std::make_shared<GameEvent_Vector3>();
    std::vector<engine::Vec3> received;
    for (const char* name : {"A", "B"}) {
        auto& listener = MakeListener<GameEvent_Vector3_Listener>(scene, name, event);
        listener.Response.listeners().Add([&](engine::Vec3 v) { received.push_back(v); });
    }
    // Capturing starts after the setup, so the log holds just what the invoke itself writes.
    engine::Log::Capture log;
    event->Invoke({1, 2, 3});
    EXPECT_THAT(received, ElementsAre(engine::Vec3(1, 2, 3), engine::Vec3(1, 2, 3)));
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameEventVector3Array, ListenersShareOneArray) {
    engine::Scene scene;
    auto event = std::make_shared<GameEvent_Vector3Array>();
    std::vector<float> firstXSeen;
    auto addListener = [&](const char* name, auto response) {
        MakeListener<GameEvent_Vector3Array_Listener>(scene, name, event).Response.listeners().Add(response);
    };
    // Reader registers first and is therefore called last, after Writer has changed the array.
    addListener("Reader", [&](std::span<engine::Vec3> points) { firstXSeen.push_back(points[0].x); });
    addListener("Writer", [&](std::span<engine::Vec3> points) {
        firstXSeen.push_back(points[0].x);
        // The span refers to the caller's vector, so this write is seen by later listeners and by
        // the caller once the invoke returns.
        points[0].x = 9;
    });

    std::vector<engine::Vec3> points = {{1, 0, 0}, {2, 0, 0}};
    event->Invoke(points);
    EXPECT_THAT(firstXSeen, ElementsAre(1, 9)) << "the writer runs first and the reader sees its change";
    EXPECT_EQ(points[0].x, 9);
}

}  // namespace
