#pragma once
// Counts calls of the global allocator, so a test can show that a hot path allocates nothing.
//
// The replacement operators are process-wide: exactly one source file of a test binary defines
// MERGESHOT_DEFINE_COUNTING_ALLOCATOR before including this header; the others include it plain.
// The replacements only count and forward to malloc/free, so every other test is unaffected.
#include <cstddef>

namespace test_support {

// Number of global operator new calls made so far by this process, and the bytes they asked for.
std::size_t AllocationCount();
std::size_t AllocatedBytes();

// Allocations made between construction and `count()`.
class AllocationWatch {
public:
    AllocationWatch() : start_(AllocationCount()), startBytes_(AllocatedBytes()) {}
    std::size_t count() const { return AllocationCount() - start_; }
    std::size_t bytes() const { return AllocatedBytes() - startBytes_; }

private:
    std::size_t start_;
    std::size_t startBytes_;
};

}  // namespace test_support

#ifdef MERGESHOT_DEFINE_COUNTING_ALLOCATOR
#include <atomic>
#include <cstdlib>
#include <new>

namespace test_support {
namespace {
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_bytes{0};

void* CountedAllocate(std::size_t size, std::size_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

std::size_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
std::size_t AllocatedBytes() {
    return g_bytes.load(std::memory_order_relaxed);
}
}  // namespace test_support

void* operator new(std::size_t size) {
    return test_support::CountedAllocate(size, 0);
}
void* operator new[](std::size_t size) {
    return test_support::CountedAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return test_support::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return test_support::CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return test_support::CountedAllocate(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return test_support::CountedAllocate(size, static_cast<std::size_t>(a));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& tag) noexcept {
    return operator new(size, a, tag);
}
#include "support/free_deletes.h"
#endif
