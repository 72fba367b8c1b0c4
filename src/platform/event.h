#pragma once
// Multicast events: a list of callbacks called in subscription order.
//
//  - Adding a callback twice calls it twice; removing takes out its last occurrence.
//  - A raise calls the list as it was when the raise began: the list is copy-on-write, so
//    subscribing allocates a new list and raising only bumps a reference count.
//
// Game code subscribes through a Connection, which ends the subscription when it goes away:
//     connections_.Add(LevelLoadedEvent.Connect<&Spawner::OnLevelLoaded>(this));
// A component does it in one call, tied to its own lifetime (see Component::Subscribe):
//     Subscribe<&Spawner::OnLevelLoaded>(LevelLoadedEvent);
// A connection that is dropped is never called again, not even by a raise that is already
// walking the list; an event that goes away first leaves its connections harmlessly empty.
//
// Where the order of listeners is part of the game, the subscription says so with an order (0
// unless given): a raise calls lower orders first, and equal orders in subscription order. The
// event's owner names the orders that mean something for it, so that the order that matters is
// written in code, never left to which subscriber happened to be created first.
//
// The bare Add/Remove pairs remain for the few owners that manage a list by hand (a data-asset
// game event, the tests of the list's own rules). Member callbacks are bound without allocation
// and compare by (object, method).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using Subscription = std::uint64_t;

namespace detail {
// What a connection holds of its event: enough to take its entry out, and nothing that keeps
// the event alive.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void RemoveSubscription(Subscription id) = 0;
};
// One subscription's liveness, shared by its entry and its connection; a raise already under
// way checks it before each call.
struct SubscriptionState {
    bool live = true;
};
}  // namespace detail

// Owns one subscription; ends it when destroyed or disconnected. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> event, std::shared_ptr<detail::SubscriptionState> state,
               Subscription id)
        : event_(std::move(event)), state_(std::move(state)), id_(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            event_ = std::move(other.event_);
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (!state_) return;
        state_->live = false;
        if (auto event = event_.lock()) event->RemoveSubscription(id_);
        state_.reset();
        event_.reset();
    }
    bool connected() const { return state_ && !event_.expired(); }

private:
    std::weak_ptr<detail::EventCore> event_;
    std::shared_ptr<detail::SubscriptionState> state_;
    Subscription id_ = 0;
};

// Connections held together and ended together: what a subscriber keeps for all its events.
class Connections {
public:
    void Add(Connection c) { list_.push_back(std::move(c)); }
    void DisconnectAll() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

private:
    std::vector<Connection> list_;
};

template <class... Args>
class Event {
    struct Entry;

public:
    using List = std::vector<Entry>;
    // The list as it stands; raising a snapshot later calls exactly these entries (those still
    // connected), whatever happens to the event meanwhile.
    using Snapshot = std::shared_ptr<const List>;

    Event() : core_(std::make_shared<Core>()) {}
    // An event belongs to its owner: copies would split who is subscribed where. Assigning a
    // fresh event replaces the list; the old subscribers' connections are left empty.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&& other) : core_(std::exchange(other.core_, std::make_shared<Core>())) {}
    Event& operator=(Event&& other) {
        if (this != &other) core_ = std::exchange(other.core_, std::make_shared<Core>());
        return *this;
    }

    template <auto Method, class C>
    [[nodiscard]] Connection Connect(C* object, int order = 0) {
        Entry e = MemberEntry<Method>(object);
        e.order = order;
        return Append(std::move(e), true);
    }

    [[nodiscard]] Connection Connect(std::function<void(Args...)> callback, int order = 0) {
        Entry e;
        e.function = std::make_shared<std::function<void(Args...)>>(std::move(callback));
        e.order = order;
        return Append(std::move(e), true);
    }

    template <auto Method, class C>
    void Add(C* object) {
        Append(MemberEntry<Method>(object), false);
    }

    template <auto Method, class C>
    void Remove(C* object) {
        core_->RemoveLast(
            [&](const Entry& e) { return e.target == object && e.stub == &MemberStub<Method, C>; });
    }

    Subscription Add(std::function<void(Args...)> callback) {
        Entry e;
        e.function = std::make_shared<std::function<void(Args...)>>(std::move(callback));
        const Subscription id = NextId();
        e.id = id;
        core_->Append(std::move(e));
        return id;
    }

    void Remove(Subscription id) { core_->RemoveSubscription(id); }

    Snapshot snapshot() const { return core_->list; }

    static void Raise(const Snapshot& snapshot, Args... args) {
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (e.state && !e.state->live) continue;  // disconnected during this raise
            if (e.stub)
                e.stub(e.target, args...);
            else if (e.function && *e.function)
                (*e.function)(args...);
        }
    }
    void Raise(Args... args) const {
        Snapshot s = core_->list;  // later changes build a new list
        Raise(s, args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return core_->list ? core_->list->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { core_->list.reset(); }

private:
    struct Entry {
        void* target = nullptr;
        void (*stub)(void*, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> function;
        std::shared_ptr<detail::SubscriptionState> state;  // set for connected entries
        Subscription id = 0;
        int order = 0;
    };

    struct Core final : detail::EventCore {
        std::shared_ptr<const List> list;

        // After every entry of the same or a lower order.
        void Append(Entry e) {
            auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
            auto at =
                std::find_if(next->begin(), next->end(), [&](const Entry& x) { return x.order > e.order; });
            next->insert(at, std::move(e));
            list = std::move(next);
        }
        template <class Match>
        void RemoveLast(Match match) {
            if (!list) return;
            for (std::size_t i = list->size(); i-- > 0;) {
                if (match((*list)[i])) {
                    auto next = std::make_shared<List>(*list);
                    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                    list = std::move(next);
                    return;
                }
            }
        }
        void RemoveSubscription(Subscription id) override {
            RemoveLast([&](const Entry& e) { return e.id == id; });
        }
    };

    template <auto Method, class C>
    static Entry MemberEntry(C* object) {
        Entry e;
        e.target = object;
        e.stub = &MemberStub<Method, C>;
        return e;
    }

    template <auto Method, class C>
    static void MemberStub(void* target, Args... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }

    static Subscription NextId() {
        static Subscription next = 0;
        return ++next;
    }

    Connection Append(Entry e, bool connected) {
        if (!connected) {
            core_->Append(std::move(e));
            return {};
        }
        const Subscription id = NextId();
        auto state = std::make_shared<detail::SubscriptionState>();
        e.id = id;
        e.state = state;
        core_->Append(std::move(e));
        return Connection(core_, std::move(state), id);
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
