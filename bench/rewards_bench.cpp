// Costs of the rewards: a merge's "+N" bubble with its flying coin, and the level-complete coin
// burst, each played through to the end frame by frame with the shipped templates. Once the
// pools hold enough copies, neither should reach the allocator.
#include <benchmark/benchmark.h>

#include "board/ball.h"
#include "board/spawner.h"
#include "feedback/collectables_screenspace_destination.h"
#include "feedback/collectables_ui_effect.h"
#include "feedback/rewards.h"
#include "feedback/text_bubbles_manager.h"
#include "feedback/text_bubbles_pool_manager.h"
#include "foundation/scene_object_pools_manager.h"
#include "game_types.h"
#include "platform/asset.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/counting_allocator.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 3;  // rounds before counting: the pools and lists grow to what a round needs

engine::RectTransform& Rect(engine::SceneObject& o, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                            engine::Vec2 size) {
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = size;
    return rect;
}

// The main scene's share of the rewards: UI with the bubble layer and a coin counter, the pools,
// a camera over a ball, and the rewards themselves (without the coin total, whose every change
// is written to the preference file).
struct RewardsScene {
    engine::Scene scene;
    Ball* ball = nullptr;
    CollectablesUIEffect* burst = nullptr;
    TextBubblesPoolManager* bubblePools = nullptr;

    RewardsScene() {
        static const bool registered = [] {
            RegisterGameTypes(engine::TypeRegistry::Instance());
            engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
            return true;
        }();
        (void)registered;
        engine::Log::SetConsoleEnabled(false);

        engine::SceneObject& managers = scene.CreateObject("Managers");
        managers.AddComponent<SceneObjectPoolsManager>();
        bubblePools = &managers.AddComponent<TextBubblesPoolManager>();
        managers.AddComponent<Rewards>().mergeBubble =
            engine::Template::Load("templates/rewards/merge_bubble.json");

        engine::SceneObject& camera = scene.CreateObject("Camera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>().isMain = true;

        engine::SceneObject& ui = scene.CreateObject("UI");
        ui.AddComponent<engine::Canvas>();
        engine::SceneObject& layer = scene.CreateObject("Bubbles", &ui.transform());
        auto& bubbles = layer.AddComponent<TextBubblesManager>();
        bubbles.container = &Rect(layer, {0, 0}, {1, 1}, {0, 0});
        bubbles.poolManager = bubblePools;

        const auto coin = engine::Template::Load("templates/rewards/coin.json");
        engine::SceneObject& counter = scene.CreateObject("Counter", &ui.transform());
        Rect(counter, {0.8f, 0.9f}, {0.8f, 0.9f}, {300, 110});
        counter.AddComponent<CollectablesScreenspaceDestination>().coinTemplate = coin;

        engine::SceneObject& origin = scene.CreateObject("Origin", &ui.transform());
        engine::SceneObject& effect = scene.CreateObject("Burst", &ui.transform());
        burst = &effect.AddComponent<CollectablesUIEffect>();
        burst->coinTemplate = coin;
        burst->originAnchor = &Rect(origin, {0.5f, 0.45f}, {0.5f, 0.45f}, {90, 90});
        burst->destinationAnchor = counter.GetComponent<engine::RectTransform>();
        burst->doDestinationPulse = true;
        burst->pulseCurve = engine::Curve::EaseInOut(0, 1, 1, 1.2f);

        engine::SceneObject& ballObject = scene.CreateObject("Ball");
        ballObject.transform().SetPosition({0, 1, 3});
        ball = &ballObject.AddComponent<Ball>();
        ball->index = 4;
        scene.Step(kFrame);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    }
};

// One merge: its bubble floats and is handed back, its coins fly to the counter.
void BM_MergeBubbleAndCoinsUntilDone(benchmark::State& state) {
    RewardsScene s;
    auto round = [&] {
        Ball::MergedEvent.Raise(s.ball);
        s.Run(70);
        Spawner::PlayerSpawnAllowedEvent.Raise();  // the board settles: the next merge starts a chain
    };
    for (int i = 0; i < kWarmUp; ++i) round();
    test_support::AllocationWatch allocations;
    for (auto _ : state) round();
    state.counters["allocs/merge"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
    state.counters["allocs"] = static_cast<double>(allocations.count());
    state.counters["bubblesLeftOut"] = static_cast<double>(s.bubblePools->bubblesInUse());
}
BENCHMARK(BM_MergeBubbleAndCoinsUntilDone)->Unit(benchmark::kMicrosecond);

// A chain of four merges in quick succession: stacked bubbles, more coins for the later ones.
void BM_ChainOfFourMergesUntilDone(benchmark::State& state) {
    RewardsScene s;
    auto round = [&] {
        for (int i = 0; i < 4; ++i) {
            Ball::MergedEvent.Raise(s.ball);
            s.Run(9);
        }
        s.Run(80);
        Spawner::PlayerSpawnAllowedEvent.Raise();
    };
    for (int i = 0; i < kWarmUp; ++i) round();
    test_support::AllocationWatch allocations;
    for (auto _ : state) round();
    state.counters["allocs/chain"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ChainOfFourMergesUntilDone)->Unit(benchmark::kMicrosecond);

// The level-complete burst of ten coins: ring, flight, pulse, completion.
void BM_CoinBurstUntilDone(benchmark::State& state) {
    RewardsScene s;
    auto round = [&] {
        s.burst->DoEffect();
        s.Run(100);
    };
    for (int i = 0; i < kWarmUp; ++i) round();
    test_support::AllocationWatch allocations;
    for (auto _ : state) round();
    state.counters["allocs/burst"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
    state.counters["stillPlaying"] = s.burst->playing() ? 1 : 0;
}
BENCHMARK(BM_CoinBurstUntilDone)->Unit(benchmark::kMicrosecond);

}  // namespace
