#pragma once
// The primary pointer (mouse button or first finger), as the game reads it each frame.
// Positions are in pixels with the origin at the bottom-left of the screen.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace engine {

struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;  // is down now
    bool up = false;    // was released this frame
    Vec2 position{0, 0};
    Vec2 screenSize{1080, 1920};
};

// Where pointer input comes from: a window backend, or a script for tests and headless runs.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills in this frame's pointer state. Called once at the start of every frame.
    virtual void Poll(std::uint64_t frame, PointerState& state) = 0;
};

class Input {
public:
    static bool GetPointerDown() { return state_.down; }
    static bool GetPointer() { return state_.held; }
    static bool GetPointerUp() { return state_.up; }
    static Vec2 pointerPosition() { return state_.position; }
    static Vec2 screenSize() { return state_.screenSize; }
    static const PointerState& state() { return state_; }

    // The frame loop calls this first thing in a frame; with no source the pointer stays still.
    static void Poll(std::uint64_t frame);
    static void SetSource(InputSource* source) { source_ = source; }
    static void SetScreenSize(Vec2 size) { state_.screenSize = size; }

private:
    static inline PointerState state_{};
    static inline InputSource* source_ = nullptr;
};

// A pointer driven by a list of timed events: tests and the headless run tap through this.
class ScriptedInput final : public InputSource {
public:
    enum class Type { Down, Up, Move };  // Move: the pointer moves without pressing or releasing
    struct Event {
        std::uint64_t frame;
        Type type;
        Vec2 position;
    };

    void Push(Event e);
    void Down(std::uint64_t frame, Vec2 position) { Push({frame, Type::Down, position}); }
    void Up(std::uint64_t frame, Vec2 position) { Push({frame, Type::Up, position}); }
    void Move(std::uint64_t frame, Vec2 position) { Push({frame, Type::Move, position}); }
    // A press on one frame and its release on the next.
    void Tap(std::uint64_t frame, Vec2 position) {
        Down(frame, position);
        Up(frame + 1, position);
    }

    void Poll(std::uint64_t frame, PointerState& state) override;

private:
    std::vector<Event> events_;  // kept in frame order; events of one frame in push order
    std::size_t next_ = 0;       // first event not yet played
};

}  // namespace engine
