// What a made level costs when the game loads it: the board, its shot limit (measured or the shot
// model's) and the template built from it, all on the frame of the load.
#include <benchmark/benchmark.h>

#include "board/register_board_types.h"
#include "levelgen/difficulty_curve.h"
#include "levelgen/level_generator.h"
#include "levelgen/register_levelgen_types.h"
#include "platform/asset.h"
#include "platform/template.h"
#include "platform/type_registry.h"

namespace {

struct Shipped {
    std::shared_ptr<DifficultyCurve> curve;
    std::shared_ptr<RatedShotLimits> rated;
    Shipped() {
        engine::RegisterEngineTypes(engine::TypeRegistry::Instance());
        RegisterBoardTypes(engine::TypeRegistry::Instance());
        RegisterLevelgenTypes(engine::TypeRegistry::Instance());
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        curve = engine::Assets::Load<DifficultyCurve>("levels/difficulty_curve.json");
        rated = engine::Assets::Load<RatedShotLimits>("levels/rated_limits.json");
    }
};

const Shipped& Data() {
    static const Shipped data;
    return data;
}

// Arg 0: a level with a measured limit (21 to 520); arg 1: one past them, from the shot model.
void BM_MakeLevelAtLoad(benchmark::State& state) {
    const Shipped& data = Data();
    int number = state.range(0) == 0 ? 21 : 10000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenerateLevelTemplate(*data.curve, number, data.rated.get()));
        if (++number > (state.range(0) == 0 ? 520 : 20000)) number = state.range(0) == 0 ? 21 : 10000;
    }
}
BENCHMARK(BM_MakeLevelAtLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
