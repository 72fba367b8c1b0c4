// Costs of the engine's hot paths: events, routines, a busy frame, instantiation, and reading the
// largest data file the game takes.
#include <benchmark/benchmark.h>

#include "platform/bounded_json.h"
#include "platform/event.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "support/counting_allocator.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

struct Listener {
    int calls = 0;
    void OnValue(int v) { calls += v; }
};

void BM_EventRaiseEightSubscribers(benchmark::State& state) {
    Event<int> event;
    Listener listeners[8];
    for (Listener& l : listeners) event.Add<&Listener::OnValue>(&l);
    test_support::AllocationWatch allocations;
    for (auto _ : state) event.Raise(1);
    state.counters["allocs/raise"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(listeners[0].calls);
}
BENCHMARK(BM_EventRaiseEightSubscribers);

// Thousands of copies of one component subscribing and leaving: each change costs the same
// however long the list.
void BM_ConnectAndDisconnectListeners(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Listener> listeners(count);
    for (auto _ : state) {
        Event<int> event;
        std::vector<Connection> connections;
        connections.reserve(count);
        for (Listener& l : listeners) connections.push_back(event.Connect<&Listener::OnValue>(&l));
        for (Connection& c : connections) c.Disconnect();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConnectAndDisconnectListeners)->Arg(2000)->Arg(16000)->Arg(32000)->Complexity();

// A file at the 4 MiB limit, of the shapes that were once slow: a list of empty objects (an input
// script, a level table), and objects of one key.
void BM_ReadFourMebibytesOfJson(benchmark::State& state) {
    const std::string item = state.range(0) == 0 ? "{}" : R"({"column":[0]})";
    std::string text = "[";
    while (text.size() + item.size() + 2 < kMostDataFileBytes) text += item + ",";
    text.back() = ']';
    for (auto _ : state) {
        std::string problem;
        benchmark::DoNotOptimize(ParseBoundedJson(text, problem));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFourMebibytesOfJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct Spinner : Component {
    float angle = 0;
    Routine Spin() {
        for (;;) {
            angle += Time::deltaTime();
            co_await NextFrame();
        }
    }
    void Begin() { StartRoutine(Spin()); }
};

void BM_OneRoutineStep(benchmark::State& state) {
    Scene scene;
    auto& spinner = scene.CreateObject("Spinner").AddComponent<Spinner>();
    spinner.Begin();
    for (auto _ : state) {
        Time::BeginFrame(kFrame);
        scene.routines().ResumeAll();
    }
    benchmark::DoNotOptimize(spinner.angle);
}
BENCHMARK(BM_OneRoutineStep);

struct Ticker : Component {
    float value = 0;
    void Update() override { value += Time::deltaTime(); }
};

// A frame of 1,000 updating components of which 200 also run a routine; nothing starts or is
// instantiated, so the frame must not touch the heap.
void BM_FrameOf1000ComponentsAnd200Routines(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = scene.CreateObject("Object");
        o.AddComponent<Ticker>();
        if (i % 5 == 0) o.AddComponent<Spinner>().Begin();
    }
    scene.Step(kFrame);  // starts everything
    scene.Step(kFrame);
    test_support::AllocationWatch allocations;
    for (auto _ : state) scene.Step(kFrame);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameOf1000ComponentsAnd200Routines);

struct Marker : Component {
    int id = 0;
    Ref<SceneObject> partner;
    void Describe(Fields& f) override { f("id", id)("partner", partner); }
};

// Instantiating a template of five objects (a root and four children, each with a component
// whose reference points inside the tree), then destroying the copy.
void BM_InstantiateFiveObjectTemplate(benchmark::State& state) {
    TypeRegistry::Instance().RegisterComponent<Marker>("BenchMarker");
    auto root = SceneObject::Create("Root");
    SceneObject* previous = root.get();
    for (int i = 0; i < 4; ++i) {
        auto child = SceneObject::Create("Child");
        child->AddComponent<Marker>().partner = previous;
        previous = &root->AddChild(std::move(child));
    }
    root->AddComponent<Marker>().partner = previous;
    Template tmpl(std::move(root));
    Scene scene;
    for (auto _ : state) {
        SceneObject* copy = Instantiate(tmpl);
        scene.DestroyImmediate(*copy);
        // The frame end tidies the scene's component lists, as it would in the game.
        state.PauseTiming();
        scene.Step(kFrame);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateFiveObjectTemplate);

// The player's sweep: a sphere cast one frame's flight long through a board of 26 ball colliders
// (six columns, up to five rows), against the board's layer.
void BM_SphereCastAgainst26Spheres(benchmark::State& state) {
    Scene scene;
    constexpr int kBoardLayer = 8;
    int placed = 0;
    for (int column = 0; column < 6 && placed < 26; ++column)
        for (int row = 0; row < 5 && placed < 26; ++row, ++placed) {
            SceneObject& ball = scene.CreateObject("Ball");
            ball.SetLayer(kBoardLayer);
            ball.transform().SetPosition({0, static_cast<float>(row), 3.0f + static_cast<float>(column)});
            ball.AddComponent<SphereCollider>().radius = 0.5f;
        }
    scene.Step(kFrame);
    RaycastHit hits[5];
    int found = 0;
    test_support::AllocationWatch allocations;
    for (auto _ : state) {
        found =
            Physics::SphereCastNonAlloc({0, 2, 2.2f}, 0.45f, {0, 0, 1}, hits, 5, 0.25f, 1u << kBoardLayer);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = found;
    state.counters["allocs/cast"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SphereCastAgainst26Spheres);

}  // namespace

BENCHMARK_MAIN();
