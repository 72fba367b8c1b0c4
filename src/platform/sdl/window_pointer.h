#pragma once
// The primary pointer as the window reports it: the left mouse button or the first finger down.
// The window hands over what happened since the last frame; the frame's poll plays it back in
// order, so a press and release between two frames still make a tap the game sees.
#include <vector>

#include "platform/input.h"

namespace engine {

class WindowPointer final : public InputSource {
public:
    // Positions in drawable pixels with the origin at the bottom-left, as the engine reads them.
    void Press(Vec2 position) { pending_.push_back({Kind::Press, position}); }
    void Move(Vec2 position) { pending_.push_back({Kind::Move, position}); }
    void Release(Vec2 position) { pending_.push_back({Kind::Release, position}); }

    void Poll(std::uint64_t frame, PointerState& state) override;

private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 position;
    };
    std::vector<Event> pending_;
};

}  // namespace engine
