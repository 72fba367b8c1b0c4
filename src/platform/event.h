#pragma once
// Multicast events: a list of callbacks called in subscription order.
//
//  - Adding a callback twice calls it twice; removing takes out its last occurrence.
//  - A raise calls the list as it was when the raise began. The list is linked, and every entry
//    carries the moment it joined and the moment it left: a raise calls the entries that had
//    joined and not yet left when it began. Subscribing allocates one entry and unsubscribing
//    frees it, each in constant time whatever the length of the list; an entry that leaves while
//    a raise is walking the list stays linked until the last raise ends. Raising allocates
//    nothing.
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
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using Subscription = std::uint64_t;

namespace detail {
// One subscription's liveness, shared by its entry and its connection; a raise already under
// way checks it before each call.
struct SubscriptionState {
    bool live = true;
    void* entry = nullptr;  // the event's entry, while the event holds it
};
// What a connection holds of its event: enough to take its entry out, and nothing that keeps
// the event alive.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void RemoveSubscription(SubscriptionState& state) = 0;
};
}  // namespace detail

// Owns one subscription; ends it when destroyed or disconnected. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> event, std::shared_ptr<detail::SubscriptionState> state)
        : event_(std::move(event)), state_(std::move(state)) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            event_ = std::move(other.event_);
            state_ = std::move(other.state_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (!state_) return;
        state_->live = false;
        if (auto event = event_.lock()) event->RemoveSubscription(*state_);
        state_.reset();
        event_.reset();
    }
    bool connected() const { return state_ && !event_.expired(); }

private:
    std::weak_ptr<detail::EventCore> event_;
    std::shared_ptr<detail::SubscriptionState> state_;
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
    struct Core;

public:
    // The list as it stands; raising a snapshot later calls exactly these entries (those still
    // connected), whatever happens to the event meanwhile. Entries that leave while a snapshot
    // is held stay linked until it goes away.
    class Snapshot {
    public:
        Snapshot() = default;
        explicit Snapshot(std::shared_ptr<Core> core) : core_(std::move(core)), at_(core_->stamp) {
            ++core_->walkers;
        }
        Snapshot(Snapshot&& other) noexcept : core_(std::move(other.core_)), at_(other.at_) {}
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        Snapshot& operator=(Snapshot&&) = delete;
        ~Snapshot() {
            if (core_ && --core_->walkers == 0) core_->Sweep();
        }

    private:
        friend class Event;
        std::shared_ptr<Core> core_;
        std::uint64_t at_ = 0;
    };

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
        Entry* e = MemberEntry<Method>(object);
        e->order = order;
        return Append(e, true);
    }

    [[nodiscard]] Connection Connect(std::function<void(Args...)> callback, int order = 0) {
        auto* e = new Entry;
        e->function = std::move(callback);
        e->order = order;
        return Append(e, true);
    }

    template <auto Method, class C>
    void Add(C* object) {
        Append(MemberEntry<Method>(object), false);
    }

    // The bare removals look for the last match from the end of the list.
    template <auto Method, class C>
    void Remove(C* object) {
        core_->RemoveLast(
            [&](const Entry& e) { return e.target == object && e.stub == &MemberStub<Method, C>; });
    }

    Subscription Add(std::function<void(Args...)> callback) {
        auto* e = new Entry;
        e->function = std::move(callback);
        const Subscription id = NextId();
        e->id = id;
        core_->Append(e);
        return id;
    }

    void Remove(Subscription id) {
        core_->RemoveLast([&](const Entry& e) { return e.id == id; });
    }

    Snapshot snapshot() const { return Snapshot(core_); }

    static void Raise(const Snapshot& snapshot, Args... args) {
        if (!snapshot.core_) return;
        const std::uint64_t at = snapshot.at_;
        for (const Entry* e = snapshot.core_->head; e; e = e->next) {
            if (e->joined > at || (e->left != 0 && e->left <= at)) continue;  // not in the list then
            if (e->state && !e->state->live) continue;  // disconnected during this raise
            if (e->stub)
                e->stub(e->target, args...);
            else if (e->function)
                e->function(args...);
        }
    }
    void Raise(Args... args) const {
        Snapshot s(core_);  // later changes are stamped after it
        Raise(s, args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return core_->count; }
    bool Empty() const { return Count() == 0; }
    void Clear() { core_->RemoveAll(); }

private:
    struct Entry {
        Entry* prev = nullptr;
        Entry* next = nullptr;
        Entry* nextRetired = nullptr;  // while it waits for the raises walking past it to end
        void* target = nullptr;
        void (*stub)(void*, Args...) = nullptr;
        std::function<void(Args...)> function;
        std::shared_ptr<detail::SubscriptionState> state;  // set for connected entries
        Subscription id = 0;
        int order = 0;
        std::uint64_t joined = 0;  // stamps of the list's changes, 0 for "not yet"
        std::uint64_t left = 0;
    };

    struct Core final : detail::EventCore {
        Entry* head = nullptr;
        Entry* tail = nullptr;
        std::map<int, Entry*> lastOfOrder;  // the last linked entry of each order
        std::uint64_t stamp = 0;            // counts the changes of the list
        std::size_t count = 0;              // entries that have not left
        int walkers = 0;                    // snapshots alive
        Entry* retired = nullptr;           // left while walked, still linked

        Core() = default;
        Core(const Core&) = delete;
        Core& operator=(const Core&) = delete;
        ~Core() override {
            for (Entry* e = head; e;) {
                Entry* next = e->next;
                if (e->state) e->state->entry = nullptr;
                delete e;
                e = next;
            }
        }

        // After every entry of the same or a lower order.
        void Append(Entry* e) {
            e->joined = ++stamp;
            ++count;
            if (e->state) e->state->entry = e;
            auto above = lastOfOrder.upper_bound(e->order);
            Entry* before = above == lastOfOrder.begin() ? nullptr : std::prev(above)->second;
            e->prev = before;
            e->next = before ? before->next : head;
            (e->next ? e->next->prev : tail) = e;
            (before ? before->next : head) = e;
            lastOfOrder[e->order] = e;
        }
        void Leave(Entry* e) {
            if (e->left != 0) return;
            e->left = ++stamp;
            --count;
            if (e->state) e->state->entry = nullptr;
            if (walkers > 0) {
                e->nextRetired = retired;
                retired = e;
            } else {
                Unlink(e);
                delete e;
            }
        }
        void Unlink(Entry* e) {
            auto last = lastOfOrder.find(e->order);
            if (last != lastOfOrder.end() && last->second == e) {
                if (e->prev && e->prev->order == e->order)
                    last->second = e->prev;
                else
                    lastOfOrder.erase(last);
            }
            (e->prev ? e->prev->next : head) = e->next;
            (e->next ? e->next->prev : tail) = e->prev;
        }
        // Frees what left during the raises that have now all ended.
        void Sweep() {
            Entry* gone = std::exchange(retired, nullptr);
            for (Entry* e = gone; e; e = e->nextRetired) Unlink(e);
            while (gone) delete std::exchange(gone, gone->nextRetired);
        }
        template <class Match>
        void RemoveLast(Match match) {
            for (Entry* e = tail; e; e = e->prev)
                if (e->left == 0 && match(*e)) return Leave(e);
        }
        void RemoveAll() {
            for (Entry* e = head; e;) {
                Entry* next = e->next;  // read first: leaving may free the entry
                Leave(e);
                e = next;
            }
        }
        void RemoveSubscription(detail::SubscriptionState& state) override {
            if (state.entry) Leave(static_cast<Entry*>(state.entry));
        }
    };

    template <auto Method, class C>
    static Entry* MemberEntry(C* object) {
        auto* e = new Entry;
        e->target = object;
        e->stub = &MemberStub<Method, C>;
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

    Connection Append(Entry* e, bool connected) {
        if (!connected) {
            core_->Append(e);
            return {};
        }
        auto state = std::make_shared<detail::SubscriptionState>();
        e->id = NextId();
        e->state = state;
        core_->Append(e);
        return Connection(core_, std::move(state));
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
