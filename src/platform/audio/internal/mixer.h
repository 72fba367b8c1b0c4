#pragma once
// AudioMixer: mixes short sounds into an interleaved float buffer on the audio thread.
//
// The game thread calls Play and SetGain; the audio thread calls Mix. They share only a
// lock-free queue of play commands and two atomics, so neither ever waits for the other, and
// nothing is allocated after construction. A sound must stay alive while it may be playing
// (the audio service keeps every loaded sound for the life of its device).
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/internal/spsc_queue.h"
#include "platform/audio/sound.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kVoices = 24;  // sounds heard at once; a new one takes the oldest's place
    static constexpr std::size_t kQueued = 64;

    explicit AudioMixer(int outputRate) : outputRate_(outputRate) {}

    // Game thread. `pitch` 2 plays an octave up (and twice as fast). False when the queue is full.
    bool Play(const Sound& sound, float gain, float pitch);
    void SetGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
    float gain() const { return gain_.load(std::memory_order_relaxed); }

    // Game thread. The music: one sound read round and round at `gain`, under the master gain.
    // Null pauses it; the same sound again carries on where it paused, another starts from its top.
    void SetMusic(const Sound* sound, float gain) {
        musicGain_.store(gain, std::memory_order_relaxed);
        music_.store(sound && !sound->samples.empty() ? sound : nullptr, std::memory_order_release);
    }

    // Audio thread: writes `frames` frames of `channels` interleaved samples, every channel the
    // same, clipped to [-1, 1].
    void Mix(float* out, int frames, int channels);

    int outputRate() const { return outputRate_; }
    // Audio thread (or a test after Mix): voices still sounding.
    int ActiveVoices() const;

private:
    struct Command {
        const Sound* sound = nullptr;
        float gain = 0;
        float step = 0;  // source samples per output sample
    };
    struct Voice {
        const Sound* sound = nullptr;
        double position = 0;
        float gain = 0;
        float step = 0;
        std::uint64_t started = 0;
    };

    void StartVoice(const Command& command);
    void MixMusic(float* out, int frames, int channels);

    int outputRate_;
    SpscQueue<Command, kQueued> queue_;
    std::atomic<float> gain_{1};
    std::atomic<const Sound*> music_{nullptr};
    std::atomic<float> musicGain_{0};
    // Owned by the audio thread.
    std::array<Voice, kVoices> voices_{};
    std::uint64_t startedCount_ = 0;
    const Sound* musicHeard_ = nullptr;  // the last music mixed, paused or not
    double musicPosition_ = 0;
};

}  // namespace engine
