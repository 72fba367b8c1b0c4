#pragma once
// Counts the allocations our own code makes on the watching thread while a watch is open, leaving
// out those of the GL driver, SDL and the other libraries however many they make: each call of
// operator new is put down to its caller (support/allocation_origin.h).
//
// The replacement operators are process-wide: exactly one source file of a test binary defines
// MERGESHOT_DEFINE_OWN_ALLOCATION_COUNTER before including this header. They forward to malloc
// and free; outside a watch they only check a flag.
#include <cstddef>

namespace test_support {

// Our allocations made on this thread between `Open` and `Close`.
class OwnAllocationWatch {
public:
    OwnAllocationWatch();
    ~OwnAllocationWatch();
    OwnAllocationWatch(const OwnAllocationWatch&) = delete;
    OwnAllocationWatch& operator=(const OwnAllocationWatch&) = delete;

    void Open();
    void Close();
    std::size_t ours() const;
    std::size_t theirs() const;  // by libraries, for the record
};

}  // namespace test_support

#ifdef MERGESHOT_DEFINE_OWN_ALLOCATION_COUNTER
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/allocation_origin.h"

namespace test_support {
namespace {

CodeMap g_code;
std::atomic<bool> g_open{false};
pthread_t g_thread;
thread_local bool t_inside = false;
std::size_t g_ours = 0, g_theirs = 0;

[[gnu::noinline]] void Note() {
    if (!g_open.load(std::memory_order_relaxed) || t_inside || !pthread_equal(pthread_self(), g_thread))
        return;
    t_inside = true;
    // Frames: CallerOf, Note, the operator.
    const Caller caller = CallerOf(g_code, 2);
    ++(caller.object == CodeMap::kOurs ? g_ours : g_theirs);
    t_inside = false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

OwnAllocationWatch::OwnAllocationWatch() {
    g_thread = pthread_self();
    g_ours = g_theirs = 0;
    g_code.Refresh();           // after the window: the driver is loaded by then
    (void)CallerOf(g_code, 0);  // the first stack walk loads the unwinder
}
OwnAllocationWatch::~OwnAllocationWatch() {
    Close();
}
void OwnAllocationWatch::Open() {
    g_open = true;
}
void OwnAllocationWatch::Close() {
    g_open = false;
}
std::size_t OwnAllocationWatch::ours() const {
    return g_ours;
}
std::size_t OwnAllocationWatch::theirs() const {
    return g_theirs;
}

}  // namespace test_support

void* operator new(std::size_t size) {
    test_support::Note();
    return test_support::Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    test_support::Note();
    return test_support::Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a) {
    test_support::Note();
    return test_support::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    test_support::Note();
    return test_support::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    test_support::Note();
    try {
        return test_support::Allocate(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    test_support::Note();
    try {
        return test_support::Allocate(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
#include "support/free_deletes.h"
#endif
