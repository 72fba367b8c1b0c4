// How a frame's cost grows with the board: the whole game in gameplay, the player hopping and
// nobody shooting, on a board of 1 to 26 balls that holds no merge. For a board this small the
// cost should be nearly flat.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

// A level of `balls` balls in columns of five, no two neighbours equal and none at the target.
std::string LevelWith(int balls) {
    std::string table;
    for (int c = 0; c * 5 < balls; ++c) {
        std::string column;
        for (int r = 0; r < 5 && c * 5 + r < balls; ++r)
            column += (r ? ", " : "") + std::to_string((2 * c + r) % 10);
        table += (c ? ", " : "") + std::string("{\"column\": [") + column + "]}";
    }
    return R"({"name": "Level 1", "components": [{"type": "Level", "manualValues": false, "playerValues": [],
              "info": {"target": 10, "table": [)" +
           table + "]}}]}";
}

void BM_GameplayFrameByBallCount(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = fs::temp_directory_path() / ("mergeshot-bench-balls-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "resources");
    // Every listed level is the same board, so that whichever the index picks is this one.
    for (int n = 1; n <= 20; ++n)
        std::ofstream(dir / "resources" / ("Level " + std::to_string(n) + ".json")) << LevelWith(balls);
    // One tap on the main menu starts the game; after that the ball only hops.
    std::ofstream(dir / "tap.json") << R"([{"frame": 5, "type": "down"}, {"frame": 6, "type": "up"}])";

    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = (dir / "data").string();
    options.resourcesDir = (dir / "resources").string();
    options.inputFile = (dir / "tap.json").string();
    {
        Game game(options);
        for (int i = 0; i < 120; ++i) game.Step();  // into gameplay, past the screens' fades
        for (auto _ : state) game.Step();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    fs::remove_all(dir);
}
BENCHMARK(BM_GameplayFrameByBallCount)->Arg(1)->Arg(6)->Arg(13)->Arg(26);

}  // namespace
