// Sound under play: the mixer's cost per device buffer, and what the frames of the whole game
// cost the heap while sounds are playing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game.h"
#include "autoplay/autoplay.h"
#include "platform/audio/audio.h"
#include "platform/audio/internal/mixer.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "player/player_controller.h"
#include "support/counting_allocator.h"

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kFramesPerGameFrame = kDeviceRate / 60;  // the device's share of one 1/60 s frame

// The SDL device without the device: the same mixer, pulled once per game frame on this thread.
class MixingBackend final : public engine::AudioBackend {
public:
    void Play(const engine::Sound& sound, float gain, float pitch) override {
        mixer_.Play(sound, gain, pitch);
    }
    void SetGain(float gain) override { mixer_.SetGain(gain); }
    void Pull() { mixer_.Mix(buffer_.data(), kFramesPerGameFrame, 2); }
    int voices() const { return mixer_.ActiveVoices(); }

private:
    engine::AudioMixer mixer_{kDeviceRate};
    std::vector<float> buffer_ = std::vector<float>(2 * kFramesPerGameFrame);
};

void BM_MixOneBufferOfEightVoices(benchmark::State& state) {
    engine::AudioMixer mixer(kDeviceRate);
    engine::Sound sound;
    sound.sampleRate = 44100;
    sound.samples.assign(44100 * 10, 0.1f);
    std::vector<float> out(2 * 512);
    for (int i = 0; i < 8; ++i) mixer.Play(sound, 0.5f, 1.0f + 0.05f * i);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512, 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffers/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneBufferOfEightVoices);

// One bot run of `frames` frames: the frames on which the heap was used, among the steady ones.
// With `sound` the mixer is pulled after every frame as the device would pull it.
struct RunResult {
    std::vector<std::uint64_t> allocatingSteadyFrames;  // frame numbers
    std::uint64_t steadyFramesWithSound = 0;
    std::uint64_t mixerAllocations = 0;
    std::size_t levelsWon = 0;
};

RunResult PlayBot(int frames, bool sound) {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 1;
    options.dataDir = (std::filesystem::temp_directory_path() /
                       ("mergeshot-audio-bench-" + std::to_string(getpid()) + (sound ? "-sound" : "-silent")))
                          .string();
    auto backend = std::make_unique<MixingBackend>();
    MixingBackend* device = sound ? backend.get() : nullptr;
    if (sound) engine::Audio::SetBackend(std::move(backend));
    RunResult result;
    {
        Game game(options);
        FSM::PlayerController* player = game.scene().FindFirst<FSM::PlayerController>();
        for (int frame = 1; frame <= frames; ++frame) {
            // A steady frame: the ball hops or flies and nothing starts (a routine start or a new
            // object may allocate by design).
            const bool hopOrFlight =
                player && player->gameObject().activeInHierarchy() &&
                (player->currentState == player->idleState || player->currentState == player->attackState);
            const std::uint64_t routines = game.scene().routines().StartedCount();
            const std::size_t components = game.scene().ComponentCount();
            test_support::AllocationWatch allocations;
            game.Step();
            if (device) {
                test_support::AllocationWatch mixing;
                device->Pull();
                result.mixerAllocations += mixing.count();
            }
            const bool steady = hopOrFlight && game.scene().routines().StartedCount() == routines &&
                                game.scene().ComponentCount() == components;
            if (!steady) continue;
            if (device && device->voices() > 0) ++result.steadyFramesWithSound;
            if (allocations.count() > 0)
                result.allocatingSteadyFrames.push_back(static_cast<std::uint64_t>(frame));
        }
        result.levelsWon = game.bot()->completedCount();
    }
    engine::Audio::SetBackend(nullptr);
    std::filesystem::remove_all(options.dataDir);
    return result;
}

// The same game twice, silent and with sound: any steady frame that uses the heap only with sound
// is the sound's doing. (The few steady frames that allocate in both are the board's and the
// player's warm-up, measured by BM_WholeGameUnderAutoplay.)
void BM_SteadyFramesWithSoundPlaying(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    constexpr int kFrames = 30000;
    RunResult silent, sound;
    // The first game of a process finds its managers fresh and runs a few frames apart from any
    // later one; it is played once aside so that the two compared games line up frame by frame.
    PlayBot(kFrames, false);
    for (auto _ : state) {
        silent = PlayBot(kFrames, false);
        sound = PlayBot(kFrames, true);
    }
    std::uint64_t onlyWithSound = 0;
    for (std::uint64_t frame : sound.allocatingSteadyFrames)
        onlyWithSound += std::find(silent.allocatingSteadyFrames.begin(), silent.allocatingSteadyFrames.end(),
                                   frame) == silent.allocatingSteadyFrames.end();
    state.counters["levels won"] = static_cast<double>(sound.levelsWon);
    state.counters["steady frames with sound"] = static_cast<double>(sound.steadyFramesWithSound);
    state.counters["allocating steady frames, silent"] =
        static_cast<double>(silent.allocatingSteadyFrames.size());
    state.counters["allocating steady frames, sound"] =
        static_cast<double>(sound.allocatingSteadyFrames.size());
    state.counters["frames allocating only with sound"] = static_cast<double>(onlyWithSound);
    state.counters["mixer allocations"] = static_cast<double>(sound.mixerAllocations);
}
BENCHMARK(BM_SteadyFramesWithSoundPlaying)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
