#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <random>
#include <utility>

namespace ListExtensions {

// Shuffles in place with one forward Fisher-Yates pass: position i swaps with
// i + floor(r * (count - i)), r drawn from `random`, a uniform double in [0, 1).
template <class List>
void Shuffle(List& collection, const std::function<double()>& random) {
    const std::size_t count = collection.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto offset = static_cast<std::size_t>(std::floor(random() * static_cast<double>(count - i)));
        // A source that returns 1 must not send the swap past the end.
        const std::size_t j = std::min(i + offset, count - 1);
        using std::swap;
        swap(collection[i], collection[j]);
    }
}

// The same with a generator seeded from the clock.
template <class List>
void Shuffle(List& collection) {
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    Shuffle(collection, [&] { return uniform(generator); });
}

}  // namespace ListExtensions
