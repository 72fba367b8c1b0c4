// Costs of the board: one resolution pass, and a whole chain played frame by frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "board/ball.h"
#include "board/level.h"
#include "board/register_board_types.h"
#include "board/spawner.h"
#include "flow/level_manager_base.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "support/counting_allocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Table = std::vector<std::vector<int>>;

// A scene with a spawner built from the shipped ball template and parameters.
struct Board {
    engine::Scene scene;
    Spawner* spawner = nullptr;
    engine::SceneObject* levelObject = nullptr;

    Board() {
        static const bool registered = [] {
            engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
            RegisterBoardTypes(engine::TypeRegistry::Instance());
            engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
            return true;
        }();
        (void)registered;
        engine::Log::SetConsoleEnabled(false);
        engine::SceneObject& object = scene.CreateObject("Board");
        object.transform().SetPosition({0, 0, 3});
        spawner = &object.AddComponent<Spawner>();
        spawner->ballTemplate = engine::Template::Load("templates/ball.json");
        spawner->parameters = engine::Assets::Load<BallParameters>("board/ball_parameters.json");
        spawner->targetValue = std::make_shared<IntVariable>();
        scene.Step(kFrame);
    }

    void Load(const Table& table, int target) {
        if (levelObject) scene.DestroyImmediate(*levelObject);
        levelObject = &scene.CreateObject("Level");
        Level& level = levelObject->AddComponent<Level>();
        level.info.target = target;
        for (const auto& column : table) level.info.table.push_back({column});
        LevelManagerBase::LevelLoadedEvent.Raise(&level);
        scene.Step(kFrame);  // the new balls start
    }
};

// 26 balls in six columns where no two neighbours are equal: a pass rebuilds every link, finds
// nothing to merge or drop, and lets the player shoot.
const Table kFullSettledBoard = {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0},
                                 {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {2}};

void BM_ResolutionPassOnFull26BallBoard(benchmark::State& state) {
    Board board;
    board.Load(kFullSettledBoard, 10);
    test_support::AllocationWatch allocations;
    for (auto _ : state) board.spawner->Refresh();
    state.counters["balls"] = static_cast<double>(board.spawner->balls.size());
    state.counters["allocs/pass"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ResolutionPassOnFull26BallBoard);

// A column of descending values, 1024 at the bottom and 2 on top: a hit on the top 2 and the
// chain merges its way down to 2048. Each iteration plays the whole chain, hit to settled board,
// frame by frame.
void BM_CompleteChainFrameByFrame(benchmark::State& state) {
    const Table chain = {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
    Board board;
    std::uint64_t frames = 0, allocations = 0, framesThatAllocated = 0, quietFramesThatAllocated = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.Load(chain, 10);
        Ball* top = board.spawner->balls.back().get();
        state.ResumeTiming();
        top->OnCollision(true);
        while (board.scene.routines().RunningCount() > 0) {
            std::uint64_t routinesBefore = board.scene.routines().StartedCount();
            std::size_t componentsBefore = board.scene.ComponentCount();
            test_support::AllocationWatch frameAllocations;
            auto start = std::chrono::steady_clock::now();
            board.scene.Step(kFrame);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::uint64_t made = frameAllocations.count();
            ++frames;
            allocations += made;
            framesThatAllocated += made > 0;
            // A frame that started no routine and instantiated nothing should not allocate.
            bool quiet = board.scene.routines().StartedCount() == routinesBefore &&
                         board.scene.ComponentCount() <= componentsBefore;
            quietFramesThatAllocated += quiet && made > 0;
        }
    }
    double chains = static_cast<double>(state.iterations());
    state.counters["frames/chain"] = static_cast<double>(frames) / chains;
    state.counters["us/frame"] = frameSeconds * 1e6 / static_cast<double>(frames);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocating frames/chain"] = static_cast<double>(framesThatAllocated) / chains;
    state.counters["quiet allocating frames/chain"] = static_cast<double>(quietFramesThatAllocated) / chains;
}
BENCHMARK(BM_CompleteChainFrameByFrame)->Unit(benchmark::kMillisecond);

}  // namespace
