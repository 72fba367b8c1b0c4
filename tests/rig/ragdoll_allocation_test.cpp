// Knocking a character over and standing it up again happens whenever a player taps: once the
// world has seen a few falls, a switch and the frames after it allocate nothing, Bullet's own
// arrays included.
#define MERGESHOT_DEFINE_COUNTING_ALLOCATOR
#include "support/counting_allocator.h"

#include <gtest/gtest.h>

#include "game_types.h"
#include "platform/asset.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/type_registry.h"
#include "rig/ragdoll_manager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

TEST(RagdollAllocation, SwitchingOnAndOffAllocatesNothingOnceWarm) {
    RegisterGameTypes(TypeRegistry::Instance());
    Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    Scene scene;
    LoadScene(scene, MERGESHOT_ASSETS_DIR "/scenes/rig.json");
    // The dummy on its floor; the demo's visitor and sensor zone log what they see, which is no
    // part of the ragdoll.
    for (const char* other : {"Track", "Sensor Zone", "Gate", "UI"})
        scene.DestroyImmediate(*scene.FindObject(other));
    scene.Run(60, kFrame);
    SceneObject* dummy = scene.FindObject("Dummy");
    auto* ragdoll = dummy->GetComponent<RagdollManager>();
    const Vec3 pushes[] = {{0, 0, -500}, {0, 0, 500}, {400, 0, -300}};
    auto knock = [&](int i) {
        const Vec3 chest = dummy->transform().Find("Hips/Spine/Chest")->position();
        ragdoll->SetActive(DamageInfo{chest, pushes[i % 3], 0.35f});
    };
    for (int i = 0; i < 6; ++i) {  // the pairs of limbs that meet, and the solver's rows
        knock(i);
        scene.Run(150, kFrame);
        ragdoll->SetActive(false);
        scene.Run(70, kFrame);
    }

    test_support::AllocationWatch watch;
    for (int i = 0; i < 6; ++i) {
        knock(i);
        scene.Run(150, kFrame);  // the bodies join the simulation, fall and come to rest
        ragdoll->SetActive(false);
        scene.Run(70, kFrame);  // and get up again
    }
    EXPECT_EQ(watch.count(), 0u);
    EXPECT_FALSE(ragdoll->ragdollEnabled());
}

}  // namespace
