#pragma once
// An audio device that plays nothing and writes down what it is asked: every sound with its
// volume and pitch, the level everything is heard at, and each change of the music. It is the
// game's device from construction to destruction.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace test_support {

class RecordingAudio {
public:
    struct Played {
        std::string sound;
        float volume = 0, pitch = 0;
    };
    struct Music {
        const engine::Sound* sound = nullptr;  // null: no music
        float gain = 0;
    };

    RecordingAudio() { engine::Audio::SetBackend(std::make_unique<Device>(*this)); }
    ~RecordingAudio() { engine::Audio::SetBackend(nullptr); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    std::vector<Played> played;
    float gain = -1;  // -1 until the service sets it
    std::vector<Music> music;

    // The music the device was last asked for (null: none, or never asked) and at what gain
    // (-1 when never asked).
    const engine::Sound* musicAsked() const { return music.empty() ? nullptr : music.back().sound; }
    float musicGain() const { return music.empty() ? -1 : music.back().gain; }

    // The names of the sounds asked for, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const Played& p : played) names.push_back(p.sound);
        return names;
    }

private:
    struct Device final : engine::AudioBackend {
        explicit Device(RecordingAudio& r) : record(r) {}
        void Play(const engine::Sound& sound, float volume, float pitch) override {
            record.played.push_back({sound.name, volume, pitch});
        }
        void SetGain(float g) override { record.gain = g; }
        void SetMusic(const engine::Sound* sound, float g) override { record.music.push_back({sound, g}); }
        RecordingAudio& record;
    };
};

}  // namespace test_support
