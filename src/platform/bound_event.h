#pragma once
// BoundEvent: a listener list that designers wire in the editor and code invokes (a button's
// click, a listener's response). Code adds listeners through listeners(); Invoke calls them in
// order, with the same semantics as Event.
#include "platform/event.h"

namespace engine {

template <class... Args>
class BoundEvent {
public:
    Event<Args...>& listeners() { return listeners_; }
    const Event<Args...>& listeners() const { return listeners_; }
    void Invoke(Args... args) const { listeners_.Raise(args...); }

private:
    Event<Args...> listeners_;
};

}  // namespace engine
