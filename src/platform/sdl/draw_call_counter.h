#pragma once
// Counts the draw calls made through GL while one is alive, for benchmarks and tests that want to
// know how many calls a frame takes. It stands in for the draw entry points the renderer uses and
// hands every call on; one at a time, made on the thread that draws, after the first frame.
#include <cstdint>

namespace engine {

class DrawCallCounter {
public:
    DrawCallCounter();
    ~DrawCallCounter();
    DrawCallCounter(const DrawCallCounter&) = delete;
    DrawCallCounter& operator=(const DrawCallCounter&) = delete;

    // Draw calls since it was made; 0 where the calls cannot be watched (the browser build).
    std::uint64_t count() const;
};

}  // namespace engine
