#pragma once
// ParticleSystem: a burst of particles flung out in random directions from the object's
// position, simulated in world space every frame. Merge and decline effects are one burst
// that tidies itself away; a looping system (the celebration) fires a new burst each lifetime.
//
// The burst leaves on the first frame the system plays, not when it is enabled, so code that
// instantiates an effect can still set `startColor` before anything is emitted.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    float age = 0;  // seconds since emission
    float size = 0;
    ColorRGBA color;
};

class ParticleSystem : public Component {
public:
    static constexpr const char* TypeName = "ParticleSystem";
    int burstCount = 20;
    float lifetime = 1;    // seconds each particle lives; also the cycle of a looping system
    float startSpeed = 2;  // world units per second
    float gravity = 0;     // downward acceleration, world units per second squared
    // The colour particles are born with; particles already flying keep theirs.
    ColorRGBA startColor = ColorRGBA::White();
    float startSize = 0.1f;       // world units
    bool playOnAwake = true;      // plays whenever the object becomes active
    bool destroyWhenDone = true;  // destroys its object once it has played and nothing is left
    bool loop = false;
    // The most of the screen's height one particle may span as drawn: one flung towards the
    // camera is drawn no larger than this, so it never fills the picture.
    float maxScreenSize = 0.1f;
    // Seed of the emission directions; 0 takes one from a process-wide sequence that starts the
    // same in every run, so headless runs repeat exactly either way.
    std::uint32_t seed = 0;

    void Describe(Fields& f) override;

    // Starts emitting (the burst leaves in the next update); nothing changes if already emitting.
    void Play();
    // Stops emitting; particles in flight live out their lifetime.
    void Stop();
    // True while particles are in flight or more are still to come.
    // The world size `p` is drawn at, seen from `eye` looking along `forward`, with
    // `pixelsPerUnit` screen pixels per world unit at a depth of one on a screen `screenHeight`
    // pixels tall: its own size up to `maxScreenSize` of the screen's height; 0 (not drawn) at or
    // behind the eye.
    float DrawnSize(const Particle& p, Vec3 eye, Vec3 forward, float pixelsPerUnit, float screenHeight) const;

    bool IsAlive() const { return emitting_ || !particles_.empty(); }

    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Simulate(float dt);
    void EmitBurst();

    std::vector<Particle> particles_;
    std::mt19937 random_;
    bool seeded_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    bool played_ = false;
    float cycleTime_ = 0;  // seconds since the last burst
};

}  // namespace engine
