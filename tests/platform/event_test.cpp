/*
 * Checks the order, lifetime and cost of event subscriptions. Listeners append their name and the
 * raised value to one shared list, and comparing that list shows who was called and in what order.
 * Subscriptions are ended in several ways: by method and object, by the handle Add returns, by a
 * Connection going away, or with the component that made them. The tests separate a Remove during
 * a raise, which takes effect from the next one, from a Disconnect, which stops a call still
 * ahead. Allocation watches cover raising and changing the list.
 */
#include "support/counting_allocator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bound_event.h"
#include "platform/event.h"
#include "platform/scene.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Listener {
    Listener(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    void OnValue(int v) { calls_.push_back(name_ + std::to_string(v)); }
    void OnOther(int v) { calls_.push_back(name_ + "-other" + std::to_string(v)); }
    std::vector<std::string>& calls_;
    std::string name_;
};

class Events : public ::testing::Test {
protected:
    // Declared before the listeners, which hold references to it, so it is destroyed after them.
    std::vector<std::string> calls;
    Listener a{calls, "a"};
    Listener b{calls, "b"};
    Event<int> event;
};

TEST_F(Events, CallsInSubscriptionOrderOncePerSubscription) {
    event.Add<&Listener::OnValue>(&a);
    event.Add([this](int v) { calls.push_back("lambda" + std::to_string(v)); });
    event.Add<&Listener::OnValue>(&b);
    // The same method and object again make a second entry, not a replacement, so a is called
    // twice.
    event.Add<&Listener::OnValue>(&a);

    event.Raise(1);

    EXPECT_THAT(calls, ElementsAre("a1", "lambda1", "b1", "a1"));
    EXPECT_EQ(event.Count(), 4u);
}

TEST_F(Events, RemoveTakesOutTheLastMatchingSubscription) {
    event.Add<&Listener::OnValue>(&a);
    event.Add<&Listener::OnValue>(&b);
    event.Add<&Listener::OnOther>(&a);
    event.Add<&Listener::OnValue>(&a);
    event.Add<&Listener::OnValue>(&b);

    // The search runs from the end, so the fourth entry goes and the first stays: a, b, a-other,
    // b. The next Remove takes the first as well.
    event.Remove<&Listener::OnValue>(&a);
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "a-other1", "b1")) << "the other method of a stays";

    calls.clear();
    event.Remove<&Listener::OnValue>(&a);
    event.Remove<&Listener::OnValue>(&a);  // nothing left to remove
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("b2", "a-other2", "b2"));
}

TEST_F(Events, LambdasAreRemovedByTheirSubscription) {
    // Every call returns a lambda of the same type, so only the handle from Add can tell these
    // subscriptions apart.
    auto note = [this](std::string tag) {
        return [this, tag](int v) { calls.push_back(tag + std::to_string(v)); };
    };
    Subscription first = event.Add(note("x"));
    Subscription second = event.Add(note("y"));
    event.Add(note("z"));
    EXPECT_NE(first, second);

    event.Remove(second);
    // A handle already used must match nothing, or this would take out another listener, such as
    // z.
    event.Remove(second);
    event.Raise(3);

    EXPECT_THAT(calls, ElementsAre("x3", "z3"));
}

TEST_F(Events, ARaiseCallsTheListAsItWasWhenItBegan) {
    // Captured by reference and filled in further down. The first lambda reads it only during a
    // raise, when it already holds the real handle.
    Subscription self = 0;
    event.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.Add<&Listener::OnValue>(&b);     // joins from the next raise on
        event.Remove<&Listener::OnValue>(&a);  // still called in this raise
        event.Remove(self);
    });
    self = event.Add([&](int v) { calls.push_back("self" + std::to_string(v)); });
    event.Add<&Listener::OnValue>(&a);

    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first1", "self1", "a1"));

    calls.clear();
    // The list is now the first lambda and one b. The lambda adds another b during this raise, but
    // that one has to wait, so b2 appears once.
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("first2", "b2"));
}

TEST_F(Events, AListenerMayClearTheEventDuringARaise) {
    event.Add([&](int) { event.Clear(); });
    event.Add<&Listener::OnValue>(&a);

    // The listener after the clearing one is still called in this raise; the second raise finds
    // the list empty.
    event.Raise(1);
    event.Raise(2);

    EXPECT_THAT(calls, ElementsAre("a1"));
    EXPECT_TRUE(event.Empty());
}

// Adds up numbers instead of recording strings, so the listener itself allocates nothing while
// allocations are counted.
struct Totals {
    void Add(int v) { total += v; }
    int total = 0;
};

TEST_F(Events, RaisingAllocatesNothing) {
    Totals members;
    int lambdaTotal = 0;
    event.Add<&Totals::Add>(&members);
    event.Add([&lambdaTotal](int v) { lambdaTotal += v; });

    test_support::AllocationWatch watch;
    event.Raise(1);
    event.Raise(2);
    // Read before the expectations run, so that nothing they allocate can enter the count.
    std::size_t allocations = watch.count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(members.total, 3);
    EXPECT_EQ(lambdaTotal, 3);
}

TEST_F(Events, SubscribingAndLeavingCostTheSameOnALongList) {
    // What one more subscriber and one leaving subscriber cost, on a short list and on a long one:
    // a list copied at every change would cost the long one a thousand times more.
    auto costOfOneChange = [&](int listLength) {
        Event<int> many;
        std::vector<Connection> held;
        // One more than the list needs; the spare is the subscriber that joins under the watch.
        // Sizing the vector once keeps the addresses given to the event valid.
        std::vector<Totals> totals(static_cast<std::size_t>(listLength) + 1);
        for (int i = 0; i < listLength; ++i)
            held.push_back(many.Connect<&Totals::Add>(&totals[static_cast<std::size_t>(i)]));
        // Makes room for the extra connection now, so that growing this vector is not counted as a
        // cost of the event.
        held.reserve(held.size() + 1);
        test_support::AllocationWatch watch;
        held.push_back(many.Connect<&Totals::Add>(&totals.back()));
        // Leaves from the middle of the list, where neither end offers a shortcut.
        held[held.size() / 2].Disconnect();
        many.Add<&Totals::Add>(&totals.back());
        many.Remove<&Totals::Add>(&totals.back());
        return watch.bytes();
    };
    const std::size_t shortList = costOfOneChange(4);
    const std::size_t longList = costOfOneChange(4000);
    // Guards the comparison below, which would also hold if the watch had counted nothing.
    EXPECT_GT(shortList, 0u);
    EXPECT_LE(longList, shortList) << "a change costs in proportion to the list's length";
}

TEST_F(Events, AConnectionEndsItsSubscriptionWhenItGoesAway) {
    Connection kept = event.Connect<&Listener::OnValue>(&a);
    {
        Connection dropped = event.Connect<&Listener::OnValue>(&b);
        Connection moved = event.Connect([&](int v) { calls.push_back("lambda" + std::to_string(v)); });
        // The subscription passes to the new owner: the lambda runs once, not twice, and ends with
        // the block although the connection was moved.
        Connection holder = std::move(moved);
        event.Raise(1);
    }
    event.Raise(2);

    EXPECT_THAT(calls, ElementsAre("a1", "b1", "lambda1", "a2"));
    EXPECT_EQ(event.Count(), 1u);
    kept.Disconnect();
    EXPECT_TRUE(event.Empty());
}

TEST_F(Events, AnOrderedSubscriptionRunsByItsOrderWhateverTheOrderOfSubscribing) {
    Listener c{calls, "c"};
    Connection late = event.Connect<&Listener::OnValue>(&a, 100);
    Connection plain = event.Connect<&Listener::OnValue>(&b);
    Connection first = event.Connect([&](int v) { calls.push_back("first" + std::to_string(v)); }, -10);
    event.Add<&Listener::OnOther>(&b);  // a bare Add has order 0: after the earlier 0
    // Equal orders keep the order of subscribing, so this one runs after the first -10 and before
    // both zeros. The whole list is then -10, -10, 0, 0, 100.
    Connection alsoFirst = event.Connect<&Listener::OnValue>(&c, -10);

    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first1", "c1", "b1", "b-other1", "a1"));

    calls.clear();
    first.Disconnect();
    event.Remove<&Listener::OnOther>(&b);
    // Recording the calls does not disturb the count: the cleared vector keeps its room for five
    // entries, and strings as short as c2 fit inside the string object.
    test_support::AllocationWatch watch;
    event.Raise(2);
    EXPECT_EQ(watch.count(), 0u);
    EXPECT_THAT(calls, ElementsAre("c2", "b2", "a2"));
}

TEST_F(Events, ADisconnectDuringARaiseStopsTheCallStillAhead) {
    // Declared before the first connection so that the lambda can refer to it, yet connected after
    // it so that its call is still ahead when the lambda runs.
    Connection second;
    Connection first = event.Connect([&](int) { second.Disconnect(); });
    second = event.Connect<&Listener::OnValue>(&a);

    event.Raise(1);

    EXPECT_THAT(calls, IsEmpty()) << "a listener that is gone is never called, even mid-raise";
}

TEST_F(Events, AConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        Event<int> shortLived;
        // The event is destroyed at the end of this block while the connection lives on; it must
        // notice, because Disconnect is called on it afterwards.
        c = shortLived.Connect<&Listener::OnValue>(&a);
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.Disconnect();  // the event is gone: nothing to take out
}

// Subscribes one method and one lambda through the component and keeps no handle to either, so
// ending them is left to the component's own destruction.
struct Subscriber : Component {
    explicit Subscriber(Event<int>& e, std::vector<std::string>& calls) : calls_(calls) {
        Subscribe<&Subscriber::OnValue>(e);
        Subscribe(e, [this](int v) { calls_.push_back("lambda" + std::to_string(v)); });
    }
    void OnValue(int v) { calls_.push_back("member" + std::to_string(v)); }
    std::vector<std::string>& calls_;
};

TEST_F(Events, AComponentsSubscriptionsEndWithTheComponent) {
    Scene scene;
    SceneObject& object = scene.CreateObject("Subscriber");
    object.AddComponent<Subscriber>(event, calls);

    event.Raise(1);
    // Destroys the object at once, so both subscriptions must be gone before the next raise; a
    // later call would reach a dead component.
    DestroyImmediate(&object);
    event.Raise(2);

    EXPECT_THAT(calls, ElementsAre("member1", "lambda1"));
    EXPECT_TRUE(event.Empty());
}

TEST_F(Events, ABoundEventInvokesItsListenersInOrder) {
    BoundEvent<int> clicked;
    clicked.listeners().Add<&Listener::OnValue>(&b);
    clicked.listeners().Add<&Listener::OnValue>(&a);

    clicked.Invoke(7);

    EXPECT_THAT(calls, ElementsAre("b7", "a7"));
    BoundEvent<int> nobody;
    // Invoking with no listeners is allowed and does nothing, so the list still holds only the two
    // calls from before.
    nobody.Invoke(1);
    EXPECT_THAT(calls, ElementsAre("b7", "a7"));
}

}  // namespace
