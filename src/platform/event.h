#pragma once
// Multicast events: a list of callbacks called in subscription order.
//
//  - Adding a callback twice calls it twice; removing takes out its last occurrence.
//  - A raise calls the list as it was when the raise began: the list is copy-on-write, so
//    subscribing allocates a new list and raising only bumps a reference count.
//
// Member callbacks are bound without allocation and compare by (object, method), which is what
// makes Remove<&Spawner::OnLevelLoaded>(this) find the right entry:
//     LevelLoadedEvent.Add<&Spawner::OnLevelLoaded>(this);
// Free callables (lambdas) get a Subscription to remove them by.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using Subscription = std::uint64_t;

template <class... Args>
class Event {
public:
    template <auto Method, class C>
    void Add(C* object) {
        Entry e;
        e.target = object;
        e.stub = &MemberStub<Method, C>;
        Append(std::move(e));
    }

    template <auto Method, class C>
    void Remove(C* object) {
        RemoveLast([&](const Entry& e) { return e.target == object && e.stub == &MemberStub<Method, C>; });
    }

    Subscription Add(std::function<void(Args...)> callback) {
        Entry e;
        e.function = std::make_shared<std::function<void(Args...)>>(std::move(callback));
        e.id = NextId();
        Subscription id = e.id;
        Append(std::move(e));
        return id;
    }

    void Remove(Subscription id) {
        RemoveLast([&](const Entry& e) { return e.id == id && e.function; });
    }

    void Raise(Args... args) const {
        if (!list_) return;
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;  // later changes build a new list
        for (const Entry& e : *snapshot) {
            if (e.stub)
                e.stub(e.target, args...);
            else if (e.function && *e.function)
                (*e.function)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    std::size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { list_.reset(); }

private:
    struct Entry {
        void* target = nullptr;
        void (*stub)(void*, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> function;
        Subscription id = 0;
    };

    template <auto Method, class C>
    static void MemberStub(void* target, Args... args) {
        (static_cast<C*>(target)->*Method)(args...);
    }

    static Subscription NextId() {
        static Subscription next = 0;
        return ++next;
    }

    void Append(Entry e) {
        auto next =
            list_ ? std::make_shared<std::vector<Entry>>(*list_) : std::make_shared<std::vector<Entry>>();
        next->push_back(std::move(e));
        list_ = std::move(next);
    }

    template <class Match>
    void RemoveLast(Match match) {
        if (!list_) return;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if (match((*list_)[i])) {
                auto next = std::make_shared<std::vector<Entry>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace engine
