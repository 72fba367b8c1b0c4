#pragma once
// Counts every call of the global operator new in this binary, so benchmarks can report how many
// heap allocations a frame makes.
#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// Allocations made between construction and the call of Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace bench
