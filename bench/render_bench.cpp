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
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/game.h"
#include "flow/game_state_manager_base.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/draw_call_counter.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"
#include "platform/time.h"

namespace {

// 26 balls, every value from 2 to 2048, the most a board holds.
constexpr const char* kFullBoard = R"({"name": "Level 1", "components": [{"type": "Level",
  "manualValues": true, "playerValues": [3, 3, 3],
  "info": {"target": 10, "table": [
    {"column": [0, 1, 2, 3, 4]}, {"column": [5, 6, 7, 8, 9]}, {"column": [10, 0, 1, 2]},
    {"column": [3, 4, 5, 6]}, {"column": [7, 8, 9, 10]}, {"column": [1, 3, 5, 7]}]}}]})";

void BM_RenderFullBoardWindowed(benchmark::State& state) {
    if (!engine::Window::CanOpen()) {
        state.SkipWithError("no display with OpenGL 3.3 (run under xvfb-run)");
        return;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mergeshot-render-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "resources");
    std::ofstream(dir / "resources" / "Level 1.json") << kFullBoard;
    engine::Log::SetConsoleEnabled(false);
    {
        const int width = static_cast<int>(state.range(1));
        engine::Window window({width, width * 16 / 9}, "mergeshot render bench");
        AppOptions options;
        options.resourcesDir = (dir / "resources").string();
        options.dataDir = (dir / "data").string();
        options.seed = 1;
        if (const char* assets = std::getenv("MERGESHOT_BENCH_ASSETS")) options.assetsDir = assets;
        options.screenWidth = window.drawableSize().x;
        options.screenHeight = window.drawableSize().y;
        auto game = std::make_unique<Game>(options);
        // The menu's tap, so that the frames measured are frames of play. The clock counts on
        // across the runs the library makes of this function, so the tap is set from now.
        const bool play = state.range(0) == 1;
        engine::ScriptedInput tap;
        if (play) tap.Tap(engine::Time::frameCount() + 30, engine::Input::screenSize() * 0.5f);
        engine::Input::SetSource(&tap);
        // The game settles into play (the menu faded out, the player hopping) before the clock runs.
        for (int frame = 0; frame < 120; ++frame) game->Step();
        if (GameStateManagerBase::Instance()->GameState() !=
            (play ? GameState::Gameplay : GameState::MainMenu)) {
            state.SkipWithError("the game is not in the state to measure");
            return;
        }
        engine::Renderer& renderer = game->scene().Service<engine::Renderer>();
        renderer.OnRenderStage();  // the draw calls' entry points resolved before they are counted
        const engine::DrawCallCounter draws;
        for (auto _ : state) {
            renderer.OnRenderStage();
            window.Present();
        }
        state.counters["draw calls"] =
            benchmark::Counter(static_cast<double>(draws.count()), benchmark::Counter::kAvgIterations);
        state.counters["pixels"] = static_cast<double>(window.drawableSize().x) * window.drawableSize().y;
        game.reset();
        engine::Input::SetSource(nullptr);
    }
    std::filesystem::remove_all(dir);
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
