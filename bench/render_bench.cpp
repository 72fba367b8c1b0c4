// What one windowed frame costs to draw: the game in a phone-shaped window (720x1280 or 1080x1920)
// on a full board (26 balls of every value), in the menu or in play with the UI on top. The figure is the
// whole process's CPU time per frame, every thread counted, so under Mesa's software GL driver (llvmpipe,
// which rasterises on worker threads) it is what the picture costs a phone-sized screen without a GPU. Run it
// under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x2600x24" build/dev/bench/mergeshot_bench --benchmark_filter=Render
//
// Without a display it reports itself skipped. MERGESHOT_BENCH_ASSETS points it at another copy of
// the assets (to set one look against another with two builds, interleaved on a busy machine).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/sdl/draw_call_counter.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"
#include "support/steady_window.h"

namespace {

void BM_RenderFullBoardWindowed(benchmark::State& state) {
    if (!engine::Window::CanOpen()) {
        state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
        return;
    }
    engine::Log::SetConsoleEnabled(false);
    const int width = static_cast<int>(state.range(1));
    engine::Window window({width, width * 16 / 9}, "mergeshot render bench");
    const char* assets = std::getenv("MERGESHOT_BENCH_ASSETS");
    // The game settles into the state (the menu faded in; or play, the player hopping) before
    // the clock runs.
    test_support::SteadyWindow game(
        window, state.range(0) == 1 ? test_support::SteadyState::Play : test_support::SteadyState::Menu,
        "render-bench", assets ? assets : "");
    if (!game.reached()) {
        state.SkipWithError(game.whyNot().c_str());
        return;
    }
    engine::Renderer& renderer = game.game().scene().Service<engine::Renderer>();
    renderer.OnRenderStage();  // the draw calls' entry points resolved before they are counted
    const engine::DrawCallCounter draws;
    for (auto _ : state) {
        renderer.OnRenderStage();
        window.Present();
    }
    state.counters["draw calls"] =
        benchmark::Counter(static_cast<double>(draws.count()), benchmark::Counter::kAvgIterations);
    state.counters["pixels"] = static_cast<double>(window.drawableSize().x) * window.drawableSize().y;
}
// Process CPU time: the driver's worker threads count as much as the main thread.
// Arguments: 0 for the main menu over the board, 1 for play; the window's width (16:9 upright).
BENCHMARK(BM_RenderFullBoardWindowed)
    ->ArgNames({"play", "width"})
    ->Args({0, 1080})
    ->Args({1, 720})
    ->Args({1, 1080})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
