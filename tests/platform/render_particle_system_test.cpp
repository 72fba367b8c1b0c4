/*
 * Steps a ParticleSystem through its life at 60 frames a second: the burst, the flight, the end of
 * the effect and its replay. Effect() builds a short burst in the fixture's scene, a test adjusts
 * its fields before the first step, and RunSeconds moves time on. Where an effect may destroy
 * itself, a Ref to its object tells whether it is still there.
 */
#include <gtest/gtest.h>

#include "platform/ref.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class ParticleSystemTest : public ::testing::Test {
protected:
    // An effect that has been instantiated at `position` and not yet stepped.
    ParticleSystem& Effect(Vec3 position = {0, 0, 0}) {
        SceneObject& o = scene.CreateObject("Effect");
        o.transform().SetPosition(position);
        auto& ps = o.AddComponent<ParticleSystem>();
        // Differs from the default burst count, which the last test sees as 20.
        ps.burstCount = 12;
        ps.lifetime = 0.5f;
        return ps;
    }
    // Adding a half rounds to the nearest frame; without it a quotient just under 24 would be cut
    // to 23 steps.
    void RunSeconds(float seconds) { scene.Run(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    Scene scene;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheEffectDestroysItself) {
    ParticleSystem& ps = Effect({1, 2, 3});
    // Once the effect has destroyed itself ps dangles, so from then on a test may ask only this
    // Ref.
    Ref<SceneObject> object = &ps.gameObject();
    scene.Step(kFrame);
    ASSERT_EQ(ps.particleCount(), 12u);
    for (const Particle& p : ps.particles()) EXPECT_EQ(p.position, Vec3(1, 2, 3));

    // 24 more frames bring the burst to about 0.4 of its 0.5 seconds; the 12 after that take it
    // past the end.
    RunSeconds(0.4f);
    ASSERT_TRUE(object);
    EXPECT_EQ(ps.particleCount(), 12u);
    EXPECT_TRUE(ps.IsAlive());
    RunSeconds(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, KeptEffectEndsButStays) {
    ParticleSystem& ps = Effect();
    ps.destroyWhenDone = false;
    Ref<SceneObject> object = &ps.gameObject();
    RunSeconds(0.6f);
    ASSERT_TRUE(object);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, StartColourSetAfterInstantiatingTintsTheBurst) {
    ParticleSystem& ps = Effect();
    ps.startSize = 0.25f;
    const ColorRGBA tint{0.2f, 0.6f, 1, 1};
    ps.startColor = tint;
    scene.Step(kFrame);
    ASSERT_EQ(ps.particleCount(), 12u);
    ps.startColor = ColorRGBA::White();  // only particles born later would take it
    scene.Step(kFrame);
    for (const Particle& p : ps.particles()) {
        EXPECT_EQ(p.color, tint);
        EXPECT_FLOAT_EQ(p.size, 0.25f);
    }
}

TEST_F(ParticleSystemTest, ParticlesFlyAtStartSpeedAndFall) {
    ParticleSystem& ps = Effect({0, 5, 0});
    ps.startSpeed = 3;
    // Positive gravity pulls down: after 0.1 seconds the vertical speed has dropped by 1.
    ps.gravity = 10;
    scene.Run(10, kFrame);
    ASSERT_EQ(ps.particleCount(), 12u);
    // Twelve equal unit directions would add up to length 12, so a sum under 10.8 shows that they
    // differ.
    Vec3 sumOfDirections(0);
    for (const Particle& p : ps.particles()) {
        // Gravity only bends the flight downwards; what remains is the launch velocity.
        Vec3 launch = p.velocity + Vec3(0, ps.gravity * p.age, 0);
        EXPECT_NEAR(glm::length(launch), 3.0f, 1e-4f);
        sumOfDirections += launch / 3.0f;
        EXPECT_GT(p.age, 0.0f);
    }
    // Random directions, not one shared one.
    EXPECT_LT(glm::length(sumOfDirections), 12.0f * 0.9f);
}

TEST_F(ParticleSystemTest, SameSeedSameBurst) {
    ParticleSystem& a = Effect();
    ParticleSystem& b = Effect();
    ParticleSystem& c = Effect();
    // Set before the first step, because that is when the burst is born and draws its directions.
    a.seed = b.seed = 7;
    c.seed = 8;
    scene.Run(5, kFrame);
    // Also guards the indexing below, which needs particles to exist.
    ASSERT_EQ(a.particleCount(), 12u);
    for (std::size_t i = 0; i < a.particleCount(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
}

TEST_F(ParticleSystemTest, LoopingEffectRefiresUntilStopped) {
    ParticleSystem& ps = Effect();
    ps.loop = true;
    Ref<SceneObject> object = &ps.gameObject();
    // Four lifetimes of 0.5 seconds end at 2.0, so the fifth burst is about 0.05 old here.
    RunSeconds(2.05f);
    ASSERT_TRUE(object);
    EXPECT_EQ(ps.particleCount(), 12u) << "one burst in flight at a time";
    EXPECT_LT(ps.particles()[0].age, 0.1f) << "a fresh burst at every lifetime";

    ps.Stop();
    // Brings that burst to about 0.35 seconds, still inside its lifetime; the next 0.3 carries it
    // past 0.5, and with no new burst to follow the object goes.
    RunSeconds(0.3f);
    ASSERT_TRUE(object) << "particles in flight live out their lifetime";
    EXPECT_EQ(ps.particleCount(), 12u);
    RunSeconds(0.3f);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, ReactivationReplaysAndPlayOnAwakeOffWaitsForPlay) {
    ParticleSystem& ps = Effect();
    ps.destroyWhenDone = false;
    RunSeconds(0.1f);
    // Deactivating clears the particles at once, without waiting for a step.
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0u);
    ps.gameObject().SetActive(true);
    scene.Step(kFrame);
    EXPECT_EQ(ps.particleCount(), 12u);

    SceneObject& idle = scene.CreateObject("Idle");
    idle.SetActive(false);  // authored before it wakes
    auto& quiet = idle.AddComponent<ParticleSystem>();
    quiet.playOnAwake = false;
    idle.SetActive(true);
    RunSeconds(1);
    EXPECT_EQ(quiet.particleCount(), 0u);
    // It has no particles and destroyWhenDone is on by default, so an empty system alone must not
    // count as finished.
    EXPECT_TRUE(Ref<SceneObject>(&idle)) << "a system that never played is not done";
    quiet.Play();
    scene.Step(kFrame);
    EXPECT_EQ(quiet.particleCount(), 20u);
}

}  // namespace
