/*
 * Turns queued play commands into voices and sums them with the looping music into one output
 * buffer. Mix empties the queue first, so a sound starts at the beginning of the next buffer, then
 * adds voices and music, and applies master gain and clipping to the finished sum. Voices and the
 * music position are touched only on the mixing side, which is why they need no atomics.
 */
#include "platform/audio/internal/mixer.h"

#include <algorithm>

namespace engine {

bool AudioMixer::Play(const Sound& sound, float gain, float pitch) {
    // True, because false is reserved for a full queue.
    if (sound.samples.empty() || gain <= 0 || pitch <= 0) return true;  // nothing to hear
    // A 22050 Hz sound at pitch 1 on a 44100 Hz output advances 0.5 source samples per output
    // sample; at pitch 2 it advances 1.
    const float step = pitch * static_cast<float>(sound.sampleRate) / static_cast<float>(outputRate_);
    return queue_.Push(Command{&sound, gain, step});
}

// Takes the first free voice, or, when all are busy, the one with the lowest start number. Numbers
// come from a running counter, so lowest means oldest.
void AudioMixer::StartVoice(const Command& command) {
    Voice* slot = &voices_[0];
    for (Voice& voice : voices_) {
        if (!voice.sound) {
            slot = &voice;
            break;
        }
        if (voice.started < slot->started) slot = &voice;
    }
    *slot = Voice{command.sound, 0.0, command.gain, command.step, ++startedCount_};
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    for (Command command; queue_.Pop(command);) StartVoice(command);
    // Voices and music add to the buffer, so it has to start at zero.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    const float master = gain_.load(std::memory_order_relaxed);
    for (Voice& voice : voices_) {
        if (!voice.sound) continue;
        const float* samples = voice.sound->samples.data();
        const std::size_t length = voice.sound->samples.size();
        for (int f = 0; f < frames; ++f) {
            const std::size_t i = static_cast<std::size_t>(voice.position);
            // The end is noticed only when another sample is wanted, so a sound that finishes
            // exactly with the buffer stays active until the next Mix.
            if (i >= length) {
                voice.sound = nullptr;
                break;
            }
            // Linear interpolation between neighbouring samples keeps pitched sounds smooth.
            const float frac = static_cast<float>(voice.position - static_cast<double>(i));
            // Past the end the neighbour counts as silence: samples 1 and 0.5 at step 0.5 give 1,
            // 0.75, 0.5, 0.25, and then the voice is freed.
            const float next = i + 1 < length ? samples[i + 1] : 0.0f;
            const float value = (samples[i] + (next - samples[i]) * frac) * voice.gain;
            for (int c = 0; c < channels; ++c) out[f * channels + c] += value;
            voice.position += voice.step;
        }
    }
    MixMusic(out, frames, channels);
    for (float* p = out; p != out + static_cast<std::ptrdiff_t>(frames) * channels; ++p)
        *p = std::clamp(*p * master, -1.0f, 1.0f);
}

void AudioMixer::MixMusic(float* out, int frames, int channels) {
    // Pairs with the release store in SetMusic, so the gain stored before the pointer is visible
    // below.
    const Sound* music = music_.load(std::memory_order_acquire);
    if (!music) return;  // paused: the position is kept for the same sound
    // A pause leaves musicHeard_ alone, so only a different sound rewinds to the top.
    if (music != musicHeard_) {
        musicHeard_ = music;
        musicPosition_ = 0;
    }
    const float gain = musicGain_.load(std::memory_order_relaxed);
    const float* samples = music->samples.data();
    const std::size_t length = music->samples.size();
    const double step = static_cast<double>(music->sampleRate) / static_cast<double>(outputRate_);
    for (int f = 0; f < frames; ++f) {
        const std::size_t i = static_cast<std::size_t>(musicPosition_);
        // The loop's last sample leads back into its first, so the seam is not heard.
        const float frac = static_cast<float>(musicPosition_ - static_cast<double>(i));
        const float next = samples[i + 1 < length ? i + 1 : 0];
        const float value = (samples[i] + (next - samples[i]) * frac) * gain;
        for (int c = 0; c < channels; ++c) out[f * channels + c] += value;
        musicPosition_ += step;
        // Subtracting the length instead of resetting to zero keeps the fraction: with 100
        // samples, 100.25 becomes 0.25 and the loop stays in time.
        if (musicPosition_ >= static_cast<double>(length)) musicPosition_ -= static_cast<double>(length);
    }
}

int AudioMixer::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.sound; }));
}

}  // namespace engine
