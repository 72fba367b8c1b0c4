#pragma once
// Identity and liveness of scene objects and components.
//
// Every Object takes a slot in a process-wide table of generations when it is constructed and
// bumps the slot's generation when it is destroyed. A Ref<T> remembers (pointer, slot, generation)
// and reads empty as soon as the generations differ, so "is set and still exists" is one compare.
#include <cstddef>
#include <cstdint>

namespace engine {

namespace detail {
// Where the table's generations lie now, for the check every Ref makes inline (it is the most
// called function of a frame). Set again whenever the table grows.
struct GenerationsView {
    const std::uint32_t* data = nullptr;
    std::size_t size = 0;
};
inline GenerationsView generations;
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    // True while the object at (slot, generation) has not been destroyed.
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        const detail::GenerationsView& g = detail::generations;
        return slot != 0 && slot < g.size && g.data[slot] == generation;
    }

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

}  // namespace engine
