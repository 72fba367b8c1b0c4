// Heap allocations per idle windowed frame on the main thread, in the states a player leaves the
// game in (the menu, play at rest, settings, level complete), told apart by who asked: our engine
// and game, or a library (the GL driver, SDL, Xlib, found by the stack above the allocator). Also
// the draw calls per frame. Run it under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x2600x24" build/dev/bench/mergeshot_frame_allocations [frames]
//
// MERGESHOT_ALLOCATION_SITES=1 also prints where our allocations come from (through addr2line).
// The allocator's entry points (malloc, calloc, realloc, aligned allocation) are replaced for this
// executable alone and hand every call on to the C library's; operator new reaches them too.
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/sdl/draw_call_counter.h"
#include "platform/sdl/window.h"
#include "support/allocation_origin.h"
#include "support/steady_window.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

using test_support::CodeMap;

// What the allocator saw while counting; plain arrays, since it runs inside the allocator.
struct Tally {
    std::uint64_t byObject[CodeMap::kMaxObjects] = {};
    std::uint64_t unknown = 0;
    std::uint64_t otherThreads = 0;
    static constexpr int kSites = 512;
    const void* site[kSites] = {};
    std::uint64_t siteCount[kSites] = {};
};

CodeMap g_map;
Tally g_tally;
std::atomic<bool> g_counting{false};
pthread_t g_mainThread;
thread_local bool t_inside = false;

[[gnu::noinline]] void Count() {
    if (!g_counting.load(std::memory_order_relaxed) || t_inside) return;
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        ++g_tally.otherThreads;
        return;
    }
    t_inside = true;
    // Frames: CallerOf, Count, the allocator's entry point.
    const test_support::Caller caller = test_support::CallerOf(g_map, 2);
    if (caller.object == CodeMap::kUnknown) {
        ++g_tally.unknown;
    } else {
        ++g_tally.byObject[caller.object];
        if (caller.object == CodeMap::kOurs)
            for (int i = 0; i < Tally::kSites; ++i)
                if (g_tally.site[i] == caller.address || !g_tally.site[i]) {
                    g_tally.site[i] = caller.address;
                    ++g_tally.siteCount[i];
                    break;
                }
    }
    t_inside = false;
}

}  // namespace

extern "C" {
[[gnu::noinline]] void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
[[gnu::noinline]] void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
[[gnu::noinline]] void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
[[gnu::noinline]] void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
[[gnu::noinline]] void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
[[gnu::noinline]] int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

namespace {

void PrintSites(int frames) {
    std::string command = "addr2line -Cfpie /proc/" + std::to_string(getpid()) + "/exe";
    int shown = 0;
    // Addresses as the executable's file has them: the load address taken off.
    std::uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            *static_cast<std::uintptr_t*>(out) = info->dlpi_addr;
            return 1;
        },
        &base);
    for (int i = 0; i < Tally::kSites && g_tally.site[i]; ++i) {
        char hex[32];
        std::snprintf(
            hex, sizeof hex, " %#lx",
            static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(g_tally.site[i]) - 1 - base));
        command += hex;
        std::printf("      %8.2f per frame at site %d\n", static_cast<double>(g_tally.siteCount[i]) / frames,
                    i);
        ++shown;
    }
    if (shown == 0) return;
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) std::printf("      (addr2line failed)\n");
}

void Measure(engine::Window& window, test_support::SteadyState state, int frames, bool sites) {
    test_support::SteadyWindow game(window, state, "frame-allocations");
    if (!game.reached()) {
        std::printf("%-15s skipped: %s\n", test_support::NameOf(state), game.whyNot().c_str());
        return;
    }
    game.Frames(30);  // whatever the last taps set going comes to rest
    g_map.Refresh();
    g_tally = Tally{};
    (void)test_support::CallerOf(g_map, 0);  // the first stack walk loads the unwinder
    std::uint64_t draws = 0;
    {
        const engine::DrawCallCounter counter;
        g_counting = true;
        game.Frames(frames);
        g_counting = false;
        draws = counter.count();
    }
    std::uint64_t total = g_tally.unknown;
    for (int i = 0; i < g_map.objects(); ++i) total += g_tally.byObject[i];
    auto perFrame = [&](std::uint64_t n) { return static_cast<double>(n) / frames; };
    std::printf(
        "%-15s %8.2f allocations per frame on the main thread: ours %.2f, libraries %.2f;"
        " %.1f draw calls per frame; other threads %.2f\n",
        test_support::NameOf(state), perFrame(total), perFrame(g_tally.byObject[CodeMap::kOurs]),
        perFrame(total - g_tally.byObject[CodeMap::kOurs]), perFrame(draws), perFrame(g_tally.otherThreads));
    for (int i = 1; i < g_map.objects(); ++i)
        if (g_tally.byObject[i] > 0)
            std::printf("      %8.2f %s\n", perFrame(g_tally.byObject[i]), g_map.Name(i));
    if (g_tally.unknown > 0) std::printf("      %8.2f of no known object\n", perFrame(g_tally.unknown));
    if (sites) PrintSites(frames);
}

}  // namespace

int main(int argc, char** argv) {
    g_mainThread = pthread_self();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    const bool sites = std::getenv("MERGESHOT_ALLOCATION_SITES") != nullptr;
    if (!engine::Window::CanOpen()) {
        std::printf("skipped: no display with OpenGL 3.3 (run under xvfb-run)\n");
        return 0;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::Window window({1080, 1920}, "mergeshot frame allocations");
    std::printf("%d frames in each state, %dx%d\n", frames, window.drawableSize().x, window.drawableSize().y);
    for (auto state : {test_support::SteadyState::Menu, test_support::SteadyState::Play,
                       test_support::SteadyState::Settings, test_support::SteadyState::LevelComplete})
        Measure(window, state, frames, sites);
    return 0;
}
