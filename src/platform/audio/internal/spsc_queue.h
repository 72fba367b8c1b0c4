#pragma once
// SpscQueue: a fixed ring of N slots passed from one producer thread to one consumer thread
// without locks or allocation. The game thread pushes play commands; the audio thread pops them
// at the start of every buffer it mixes. A full queue refuses the push rather than wait.
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

template <class T, std::size_t N>
class SpscQueue {
    static_assert(N >= 2 && (N & (N - 1)) == 0, "the capacity is a power of two");

public:
    // Producer side. False when the consumer has not caught up and every slot is taken.
    bool Push(const T& value) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N) return false;
        slots_[head & (N - 1)] = value;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer side. False when nothing is waiting.
    bool Pop(T& out) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = slots_[tail & (N - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    static constexpr std::size_t capacity() { return N; }

private:
    std::array<T, N> slots_{};
    alignas(64) std::atomic<std::size_t> head_{0};  // written by the producer only
    alignas(64) std::atomic<std::size_t> tail_{0};  // written by the consumer only
};

}  // namespace engine
