/*
 * Replays the queued pointer events in order into the frame's state, then empties the queue.
 */
#include "platform/sdl/window_pointer.h"

namespace engine {

void WindowPointer::Poll(std::uint64_t, PointerState& state) {
    for (const Event& e : pending_) {
        state.position = e.position;
        if (e.kind == Kind::Press) {
            state.down = true;
            state.held = true;
        } else if (e.kind == Kind::Release && state.held) {
            // A release without a press held is ignored.
            state.up = true;
            state.held = false;
        }
    }
    pending_.clear();
}

}  // namespace engine
