#pragma once
// Sound: one short clip held in memory as mono float samples, ready for the mixer. Clips are
// loaded once and never change afterwards, so the audio thread may read them without a lock.
#include <string>
#include <vector>

namespace engine {

struct Sound {
    std::string name;  // the file name without folder and extension ("merge")
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1 to 1

    float seconds() const { return samples.empty() ? 0.0f : static_cast<float>(samples.size()) / sampleRate; }
};

// Reads a RIFF WAVE file of 16-bit PCM, mono or stereo (stereo is mixed down). Throws
// std::runtime_error naming the file and what is wrong with it.
Sound LoadWav(const std::string& file);

}  // namespace engine
