#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace engine {
namespace {

std::uint32_t NextProcessSeed() {
    static std::mt19937 seeds(20240611u);
    std::uint32_t s = seeds();
    return s == 0 ? 1 : s;
}

// Uniform over the unit sphere.
Vec3 RandomDirection(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> turn(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float z = unit(random);
    const float phi = turn(random);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Describe(Fields& f) {
    f("burstCount", burstCount)("lifetime", lifetime)("startSpeed", startSpeed)("gravity", gravity);
    f("startColor", startColor)("startSize", startSize)("playOnAwake", playOnAwake);
    f("destroyWhenDone", destroyWhenDone)("loop", loop)("seed", seed)("maxScreenSize", maxScreenSize);
}

float ParticleSystem::DrawnSize(const Particle& p, Vec3 eye, Vec3 forward, float pixelsPerUnit,
                                float screenHeight) const {
    // Nearer than this a particle is inside the eye, not in the picture.
    constexpr float kNearest = 0.05f;
    const float depth = glm::dot(p.position - eye, forward);
    if (depth <= kNearest || pixelsPerUnit <= 0) return 0;
    return std::min(p.size, maxScreenSize * screenHeight * depth / pixelsPerUnit);
}

void ParticleSystem::Play() {
    if (emitting_) return;
    emitting_ = true;
    burstPending_ = true;
    played_ = true;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    burstPending_ = false;
}

void ParticleSystem::OnCreate() {
    // Room for the first burst now, while the effect is being instantiated anyway, so that the
    // frame that emits it does not allocate.
    particles_.reserve(static_cast<std::size_t>(std::max(burstCount, 0)));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    particles_.clear();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    Simulate(dt);
    if (emitting_ && loop && !burstPending_) {
        cycleTime_ += dt;
        // The new burst's particles share the old ones' birth time, so the old ones died in
        // Simulate just now and the vector holds one burst at a time.
        if (cycleTime_ >= lifetime) burstPending_ = true;
    }
    if (burstPending_) EmitBurst();
    if (destroyWhenDone && played_ && !IsAlive()) Destroy(&gameObject());
}

void ParticleSystem::Simulate(float dt) {
    const Vec3 fall(0, -gravity * dt, 0);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleSystem::EmitBurst() {
    if (!seeded_) {
        random_.seed(seed != 0 ? seed : NextProcessSeed());
        seeded_ = true;
    }
    burstPending_ = false;
    emitting_ = loop;
    cycleTime_ = 0;
    // Allocates on the first burst only: a looping system's old burst has died by now.
    particles_.reserve(particles_.size() + static_cast<std::size_t>(std::max(burstCount, 0)));
    const Vec3 origin = transform().position();
    for (int i = 0; i < burstCount; ++i)
        particles_.push_back({origin, RandomDirection(random_) * startSpeed, 0.0f, startSize, startColor});
}

}  // namespace engine
