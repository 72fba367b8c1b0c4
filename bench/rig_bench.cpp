// Cost of rigged characters per frame, on the rig demo's dummy: its IK frame while it stands (the
// pose cycle moving the goals, the IK pass and the solve), and its ragdoll while it falls, for one
// dummy and for ten side by side. Each frame steps the physics in sub-steps of 1/240 s.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/type_registry.h"
#include "rig/ragdoll_manager.h"
#include "support/counting_allocator.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

// The demo with the dummy (and as many copies of it as asked, in two rows, each with room to fall),
// what it looks at and the camera; the visitor, the sensor zone and the UI would only add their
// own costs.
struct DummyScene {
    Scene scene;
    SceneObject* dummy = nullptr;
    RagdollManager* ragdoll = nullptr;
    std::vector<RagdollManager*> ragdolls;

    explicit DummyScene(int count = 1) {
        RegisterGameTypes(TypeRegistry::Instance());
        Assets::SetRoot(MERGESHOT_ASSETS_DIR);
        LoadScene(scene, MERGESHOT_ASSETS_DIR "/scenes/rig.json");
        std::vector<SceneObject*> others;
        for (const auto& root : scene.roots()) {
            const std::string& name = root->name();
            if (name != "Dummy" && name != "Look Target" && name != "Floor" && name != "Main Camera")
                others.push_back(root.get());
        }
        for (SceneObject* other : others) scene.DestroyImmediate(*other);
        dummy = scene.FindObject("Dummy");
        ragdoll = dummy->GetComponent<RagdollManager>();
        ragdolls.push_back(ragdoll);
        for (int i = 1; i < count; ++i) {
            const Vec3 at(static_cast<float>(i % 5 - 2) * 1.5f, 0, i < 5 ? 0.0f : 3.0f);
            ragdolls.push_back(Instantiate(*dummy, at, kIdentity)->GetComponent<RagdollManager>());
        }
        scene.Run(120, kFrame);  // past the first frames' growth of every buffer
    }
    // A push on each chest from the front, as a tap gives it.
    void KnockOver() {
        for (RagdollManager* r : ragdolls) {
            const Vec3 chest = r->transform().Find("Hips/Spine/Chest")->position();
            r->SetActive(DamageInfo{chest, Vec3(0, 0, -500), 0.35f});
        }
    }
    void StandUp() {
        for (RagdollManager* r : ragdolls) r->SetActive(false);
    }
};

void Report(benchmark::State& state, const test_support::AllocationWatch& allocations) {
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.count()) /
                                                        static_cast<double>(state.iterations()));
}

// A standing dummy's whole frame: the pose cycler and pose manager move the limb goals, the
// animator runs the IK pass and solves look-at and the four limbs, and the bones' kinematic
// bodies follow.
void BM_RigIKFrame(benchmark::State& state) {
    DummyScene s;
    test_support::AllocationWatch allocations;
    for (auto _ : state) s.scene.Step(kFrame);
    Report(state, allocations);
    benchmark::DoNotOptimize(s.dummy->transform().position());
}
BENCHMARK(BM_RigIKFrame);

// A falling dummy's frame: eleven bodies and ten joints simulated against the floor, their limbs
// touching and parting (with ten dummies, ten times that). Every 1.5 s each is stood up and
// knocked over again, so that the bodies never go to sleep; those switches are counted apart,
// since they take the colliders out of the world and put them back.
void BM_RagdollFrame(benchmark::State& state) {
    DummyScene s(static_cast<int>(state.range(0)));
    constexpr int kFallFrames = 90;
    auto standUpAndKnockOver = [&] {
        s.StandUp();
        s.scene.Step(kFrame);
        s.KnockOver();
    };
    // The first falls set up the pairs of limbs that meet and Bullet's recycled blocks for them.
    for (int i = 0; i < 20 * kFallFrames; ++i) {
        if (i % kFallFrames == 0) standUpAndKnockOver();
        s.scene.Step(kFrame);
    }
    std::size_t inFrames = 0, inSwitches = 0, switches = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kFallFrames == 0) {
            const test_support::AllocationWatch watch;
            standUpAndKnockOver();
            inSwitches += watch.count();
            ++switches;
        }
        const test_support::AllocationWatch watch;
        s.scene.Step(kFrame);
        inFrames += watch.count();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(inFrames) / static_cast<double>(state.iterations()));
    state.counters["allocs/switch"] =
        benchmark::Counter(switches ? static_cast<double>(inSwitches) / static_cast<double>(switches) : 0.0);
    state.counters["characters"] = static_cast<double>(s.ragdolls.size());
    benchmark::DoNotOptimize(s.dummy->transform().Find("Hips")->position());
}
BENCHMARK(BM_RagdollFrame)->ArgName("characters")->Arg(1)->Arg(10);

}  // namespace
