// Cost of one animator's frame: a crossfading tap on a hand of a few bones, with a colour curve.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/asset.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "support/counting_allocator.h"

namespace {

using namespace engine;

// The curve paths are the object names built below under Hand: "Palm" and "Palm/Finger". Renaming
// either side means renaming the other.
const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "Tap", "kind": "Trigger"}, {"name": "Speed"}],
  "states": [
    {"name": "Idle", "clip": {"type": "AnimationClip", "curves": [
      {"path": "Palm", "property": "localPosition.y", "curve": [[0, 0], [0.6, 0.1], [1.2, 0]]},
      {"path": "Palm/Finger", "property": "localEulerAngles.x", "curve": [[0, 0], [0.6, 10], [1.2, 0]]}]}},
    {"name": "Tap", "loop": false, "clip": {"type": "AnimationClip", "curves": [
      {"path": "Palm", "property": "localPosition.y", "curve": [[0, 0], [0.1, -0.3], [0.35, 0]]},
      {"path": "Palm", "property": "localScale.x", "curve": [[0, 1], [0.1, 0.9], [0.35, 1]]},
      {"path": "Palm", "property": "localScale.y", "curve": [[0, 1], [0.1, 0.9], [0.35, 1]]},
      {"path": "Palm/Finger", "property": "localEulerAngles.x", "curve": [[0, 0], [0.1, 30], [0.35, 0]]},
      {"path": "Palm/Finger", "property": "color.a", "colorProperty": "_BaseColor", "curve": [[0, 1], [0.1, 0.6], [0.35, 1]]}]}}
  ],
  "transitions": [
    {"from": "Any", "to": "Tap", "duration": 0.05, "conditions": [{"parameter": "Tap"}]},
    {"from": "Tap", "to": "Idle", "duration": 0.1, "hasExitTime": true, "exitTime": 1}
  ]})";

void BM_AnimatorFrame(benchmark::State& state) {
    RegisterEngineTypes(TypeRegistry::Instance());
    Scene scene;
    SceneObject& hand = scene.CreateObject("Hand");
    SceneObject& palm = scene.CreateObject("Palm", &hand.transform());
    // Finger carries a renderer because the Tap clip also drives color.a through _BaseColor on it.
    scene.CreateObject("Finger", &palm.transform()).AddComponent<MeshRenderer>();
    Animator& animator = hand.AddComponent<Animator>();
    // The cast gives null unless the parsed asset really is an AnimatorController.
    animator.controller = std::dynamic_pointer_cast<AnimatorController>(
        Assets::FromJson(nlohmann::json::parse(kController), {"bench", "", ""}));
    // Hashed once here, so the timed frames don't include hashing the names.
    const int tap = Animator::StringToHash("Tap"), speed = Animator::StringToHash("Speed");
    // One simulated second with taps at frames 0, 20 and 40, run before counting so that first-use
    // allocations stay out of the figure.
    for (int i = 0; i < 60; ++i) {
        if (i % 20 == 0) animator.SetTrigger(tap);
        animator.Evaluate(1.0f / 60);
    }
    test_support::AllocationWatch allocations;
    int frame = 0;
    for (auto _ : state) {
        // A tap every 30 frames is 0.5 s apart, longer than the Tap clip's 0.35 s plus the 0.1 s
        // fade back, so the measured frames mix Idle, Tap and crossfades.
        if (++frame % 30 == 0) animator.SetTrigger(tap);
        // No transition has a condition on Speed, so this adds the cost of a damped set without
        // changing which state plays.
        animator.SetFloat(speed, 1, 0.2f, 1.0f / 60);
        animator.Evaluate(1.0f / 60);
    }
    // An average over all iterations: a single allocation per tap would show as about 0.033.
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(palm.transform().localPosition());
}
BENCHMARK(BM_AnimatorFrame);

}  // namespace
