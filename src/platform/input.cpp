#include "platform/input.h"

#include <algorithm>

namespace engine {

void Input::Poll(std::uint64_t frame) {
    state_.down = false;
    state_.up = false;
    if (source_) source_->Poll(frame, state_);
}

void ScriptedInput::Push(Event e) {
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.frame,
                               [](std::uint64_t f, const Event& x) { return f < x.frame; });
    events_.insert(at, e);
}

void ScriptedInput::Poll(std::uint64_t frame, PointerState& state) {
    // Events of one frame apply in the order they were pushed; a down and an up on the same
    // frame make a tap that is over by the frame's end. Events for frames already past are dropped.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        if (e.frame != frame) continue;
        state.position = e.position;
        if (e.type == Type::Down) {
            state.down = true;
            state.held = true;
        } else if (e.type == Type::Up) {
            state.up = true;
            state.held = false;
        }
    }
}

}  // namespace engine
