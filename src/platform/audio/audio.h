#pragma once
// Audio: the game's sound, one process-wide service in front of a device backend.
//
// The app picks the backend before the scene loads: the SDL device in a window, the browser's Web
// Audio in a page, the silent one in headless runs and tests (the default). Either way the service counts
// what the run asked the device to play, per sound name, so tests and the state dump can see it. Muting
// silences what is playing at once and keeps new sounds from being asked for at all.
//
// A new platform adds an AudioBackend; game code only ever sees this header.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/sound.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `sound` now, `pitch` 2 an octave up. Game thread; must neither block nor allocate.
    // The sound stays alive for as long as the backend does.
    virtual void Play(const Sound& sound, float gain, float pitch) = 0;
    // The level everything is heard at, 0 to 1, what is already playing included.
    virtual void SetGain(float gain) = 0;
    // Loops `sound` at `gain` under the master gain; null pauses it, and the same sound again
    // carries on from where it paused. A device that plays no music ignores it.
    virtual void SetMusic(const Sound* /*sound*/, float /*gain*/) {}
};

// Plays nothing: for headless runs and tests, which read the service's counts instead.
class SilentAudioBackend final : public AudioBackend {
public:
    void Play(const Sound&, float, float) override {}
    void SetGain(float) override {}
};

class Audio {
public:
    // Replaces the device; null means the silent one. The old device stops before this returns.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);

    // The WAV file at `path` below the assets root, read once per path and kept for the process.
    // Null (and one error line naming the file) when it cannot be read.
    static const Sound* Load(const std::string& path);

    // Plays `sound` (nothing for null) at `volume` 0 to 1 and `pitch`. No allocation.
    static void Play(const Sound* sound, float volume = 1, float pitch = 1);

    static void SetMuted(bool muted);
    static bool Muted();
    // The master volume, 0 to 1.
    static void SetVolume(float volume);
    static float Volume();

    // The music the game wants looping (null for none) at `volume` 0 to 1. It is heard while the
    // sound is not muted and the game is not in the background; each time the device is asked to
    // start or carry on with it counts as one play of that sound.
    static void SetMusic(const Sound* sound, float volume = 1);
    // The window went to the background (or came back): the music pauses until it is back.
    static void SetInBackground(bool inBackground);
    static bool InBackground();
    // Whether the device is asked to play the music now, and at what volume.
    static bool MusicPlaying();
    static float MusicVolume();

    // How often the run asked the device for each sound, by name, in load order; sounds never
    // asked for are left out.
    static std::vector<std::pair<std::string, int>> PlayCounts();

    struct Impl;
};

}  // namespace engine
