// The whole game headless under the bot: frames per second on one core, and what the frames of
// the hop and the flight cost the heap.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/game.h"
#include "autoplay/autoplay.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "player/player_controller.h"
#include "support/counting_allocator.h"

namespace {

AppOptions BotOptions() {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.dataDir =
        (std::filesystem::temp_directory_path() / ("mergeshot-bench-" + std::to_string(getpid()))).string();
    return options;
}

void BM_WholeGameUnderAutoplay(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Game game(BotOptions());
    FSM::PlayerController* player = game.scene().FindFirst<FSM::PlayerController>();
    std::uint64_t frames = 0, hopAndFlightFrames = 0, hopAndFlightAllocations = 0,
                  allocatingHopAndFlightFrames = 0;
    for (auto _ : state) {
        // Only frames in which the ball hops or flies and nothing else starts are counted for
        // the heap: a routine start or a new object may allocate by design.
        const bool hopOrFlight =
            player && player->gameObject().activeInHierarchy() &&
            (player->currentState == player->idleState || player->currentState == player->attackState);
        const std::uint64_t routines = game.scene().routines().StartedCount();
        const std::size_t components = game.scene().ComponentCount();
        test_support::AllocationWatch allocations;
        game.Step();
        const bool quiet =
            game.scene().routines().StartedCount() == routines && game.scene().ComponentCount() == components;
        if (hopOrFlight && quiet) {
            ++hopAndFlightFrames;
            hopAndFlightAllocations += allocations.count();
            allocatingHopAndFlightFrames += allocations.count() > 0;
        }
        ++frames;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["levels won"] = static_cast<double>(game.bot()->completedCount());
    state.counters["hop+flight frames"] = static_cast<double>(hopAndFlightFrames);
    // The first hop of the run warms up the physics world and the trajectory; after that, none.
    state.counters["allocating hop+flight frames"] = static_cast<double>(allocatingHopAndFlightFrames);
    state.counters["allocs/hop+flight frame"] =
        hopAndFlightFrames
            ? static_cast<double>(hopAndFlightAllocations) / static_cast<double>(hopAndFlightFrames)
            : 0;
    std::filesystem::remove_all(BotOptions().dataDir);
}
BENCHMARK(BM_WholeGameUnderAutoplay)->Iterations(60000);

}  // namespace
