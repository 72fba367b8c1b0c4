#include "platform/physics/internal/bullet_heap.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine::detail {
namespace {

// Each block starts with a header holding its size class, 16 bytes so that what follows keeps
// the alignment operator new gave (Bullet aligns its own objects within the block).
constexpr std::size_t kHeader = 16;
// Classes of 16, 32, ... 4096 bytes. Larger blocks (broadphase tables, solver arrays) are few,
// grow rarely and go straight back to operator delete.
constexpr int kClasses = 9;
constexpr std::size_t ClassSize(int c) {
    return std::size_t{16} << c;
}

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;  // worlds step on the game's one thread; the lock only keeps that honest
    FreeBlock* free[kClasses] = {};
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: Bullet may free after static destruction
    return *pool;
}

int ClassOf(std::size_t size) {
    int c = 0;
    while (c < kClasses && ClassSize(c) < size) ++c;
    return c;
}

void* Allocate(std::size_t size) {
    const int c = ClassOf(size);
    if (c < kClasses) {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.free[c]) {
            pool.free[c] = block->next;
            return block;
        }
    }
    auto* raw = static_cast<unsigned char*>(::operator new((c < kClasses ? ClassSize(c) : size) + kHeader));
    std::memcpy(raw, &c, sizeof c);
    return raw + kHeader;
}

void Release(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    int c = 0;
    std::memcpy(&c, raw, sizeof c);
    if (c >= kClasses) {
        ::operator delete(raw);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = pool.free[c];
    pool.free[c] = free;
}

}  // namespace

void RouteBulletAllocations() {
    static const bool routed = [] {
        btAlignedAllocSetCustom(Allocate, Release);
        return true;
    }();
    (void)routed;
}

}  // namespace engine::detail
