#pragma once
// BoundEvent: a listener list that designers wire in JSON and code invokes (a button's click, a
// listener's response, a reaction to the game state).
//
// Designers author a list of calls, each a method looked up by name on an object of the same
// tree:
//     "onClick": [{"target": "Panel", "method": "SetActive", "argument": false},
//                 {"target": "Panel/Label:Pulse", "method": "Play"}]
// "Path" targets the scene object itself, "Path:Type" one of its components. The methods a call
// may name are the ones registered with BoundMethods (plus "SetActive" on every scene object); a
// method takes no argument or one bool, int, float or string, authored as "argument".
//
// Invoke runs the authored calls in authored order first, then the listeners that code added
// through listeners(), in subscription order. The authored wiring is part of the object, so it
// comes first, the way it reads in the file; code that subscribes later runs later. The event's
// own arguments go to code listeners only: an authored call always gets its authored argument.
// A call whose target has been destroyed is skipped.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/event.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace engine {

using BoundArgument = std::variant<std::monostate, bool, int, float, std::string>;

// A method that authored calls may name.
struct BoundMethod {
    std::string name;
    std::type_index type;
    // Holds the default value of the argument's type (std::monostate for none): the type the
    // authored "argument" is read as.
    BoundArgument argument;
    bool (*accepts)(const Object&);
    std::function<void(Object&, const BoundArgument&)> call;
};

// The registry of methods that authored calls may name, per type. A name is looked up on the
// target's type and on its bases, so a method registered on Component serves every component.
class BoundMethods {
public:
    template <class T, class R>
    static void Register(std::string name, R (T::*method)()) {
        Add(Make<T, std::monostate>(std::move(name),
                                    [method](T& target, const BoundArgument&) { (target.*method)(); }));
    }

    template <class T, class R, class A>
    static void Register(std::string name, R (T::*method)(A)) {
        using Value = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Value, bool> || std::is_same_v<Value, int> ||
                          std::is_same_v<Value, float> || std::is_same_v<Value, std::string>,
                      "a bound method takes a bool, int, float or string");
        Add(Make<T, Value>(std::move(name), [method](T& target, const BoundArgument& argument) {
            (target.*method)(std::get<Value>(argument));
        }));
    }

    // The method `name` that `target` offers, or nullptr.
    static const BoundMethod* Find(const Object& target, std::string_view name);

private:
    template <class T, class Value, class Call>
    static BoundMethod Make(std::string name, Call call) {
        static_assert(std::is_base_of_v<Object, T>, "bound methods belong to scene objects and components");
        return BoundMethod{std::move(name), typeid(T), BoundArgument(std::in_place_type<Value>),
                           [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; },
                           [call](Object& target, const BoundArgument& argument) {
                               call(dynamic_cast<T&>(target), argument);
                           }};
    }
    // Registering a name again for the same type replaces the method.
    static void Add(BoundMethod method);
    static std::vector<std::unique_ptr<BoundMethod>>& Methods();
};

// One authored call.
struct BoundCall {
    Ref<Object> target;
    const BoundMethod* method = nullptr;
    BoundArgument argument;

    void Invoke() const {
        if (Object* object = target.get()) method->call(*object, argument);
    }
};

using BoundCalls = std::shared_ptr<const std::vector<BoundCall>>;

// Calls whose targets are keys of `remap` point at the mapped objects instead; the list is
// replaced (not changed in place) because copies of one event share it.
void RemapBoundCalls(BoundCalls& calls, const RemapTable& remap);

template <class... Args>
class BoundEvent {
public:
    BoundEvent() = default;
    // Copying copies the authored calls and leaves code listeners where they are: a listener
    // belongs to whoever subscribed it, not to a clone of the object it listens to.
    BoundEvent(const BoundEvent& other) : calls_(other.calls_) {}
    BoundEvent& operator=(const BoundEvent& other) {
        calls_ = other.calls_;
        return *this;
    }

    Event<Args...>& listeners() { return listeners_; }
    const Event<Args...>& listeners() const { return listeners_; }

    void Invoke(Args... args) const {
        // Both lists are taken before the first call, since a call may destroy the object that
        // holds this event.
        BoundCalls calls = calls_;
        typename Event<Args...>::Snapshot listeners = listeners_.snapshot();
        if (calls)
            for (const BoundCall& call : *calls) call.Invoke();
        Event<Args...>::Raise(listeners, args...);
    }

private:
    friend class Fields;
    void ReadCalls(Fields& f, const nlohmann::json& value) {
        calls_ = std::make_shared<const std::vector<BoundCall>>(f.ReadBoundCalls(value));
    }
    void RemapCalls(const RemapTable& remap) { RemapBoundCalls(calls_, remap); }
    void WriteCalls(Fields& f, nlohmann::json& out) const {
        f.WriteBoundCalls(calls_ ? *calls_ : std::vector<BoundCall>{}, out);
    }

    BoundCalls calls_;
    Event<Args...> listeners_;
};

}  // namespace engine
