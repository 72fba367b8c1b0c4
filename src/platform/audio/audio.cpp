/*
 * Keeps the sound state of the process and passes requests on to a replaceable device. Load hands
 * out pointers into the stored entries, and playing finds an entry's counter again by that
 * address. Mute, volume and music live here rather than in the device, so a replacement can be
 * brought to the same state. No lock guards any of it, so calls belong on one thread.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <deque>
#include <exception>

#include "platform/asset.h"
#include "platform/log.h"

namespace engine {

struct Audio::Impl {
    struct Entry {
        std::string path;
        Sound sound;
        int plays = 0;
    };
    // Sounds come first so that they outlive the backend that may still be reading them.
    std::deque<Entry> sounds;  // stable addresses: the mixer holds pointers into it
    // Not null between calls, since SetBackend falls back to the silent device; the other methods
    // call it unchecked.
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    bool muted = false;
    float volume = 1;
    const Sound* music = nullptr;  // what the game wants looping
    float musicVolume = 1;
    bool inBackground = false;
    const Sound* musicAsked = nullptr;  // what the device was last asked to loop

    // Tells the device what of the music is heard now, counting each start or resumption.
    void ApplyMusic() {
        // Muting or going to the background makes this null and pauses the device, while `music`
        // keeps the wish. On return it differs from musicAsked again, which counts as another
        // play. A change of volume alone leaves the two equal, so it reaches the device uncounted.
        const Sound* heard = music && !muted && !inBackground ? music : nullptr;
        if (heard && heard != musicAsked)
            if (Entry* entry = EntryOf(heard)) ++entry->plays;
        musicAsked = heard;
        backend->SetMusic(heard, musicVolume);
    }

    // Muting leaves `volume` untouched, so unmuting brings the earlier level back.
    float gain() const { return muted ? 0.0f : volume; }
    // Matches by address, so a Sound that did not come from Load gives null; Play still sends it
    // to the device, only uncounted.
    Entry* EntryOf(const Sound* sound) {
        for (Entry& e : sounds)
            if (&e.sound == sound) return &e;
        return nullptr;
    }
};

namespace {
Audio::Impl& State() {
    static Audio::Impl impl;
    return impl;
}
}  // namespace

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Impl& s = State();
    s.backend.reset();  // the old device stops before the new one opens
    s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    s.backend->SetGain(s.gain());
    // Goes straight to the device instead of through ApplyMusic, so swapping devices does not add
    // a play.
    if (s.musicAsked) s.backend->SetMusic(s.musicAsked, s.musicVolume);
}

// Paths are compared as exact strings. A failed load stores no entry, so the next call for that
// path reads the file and logs again.
const Sound* Audio::Load(const std::string& path) {
    Impl& s = State();
    for (const Impl::Entry& e : s.sounds)
        if (e.path == path) return &e.sound;
    try {
        Sound sound = LoadWav(ResolveBelow(Assets::Root(), path));
        s.sounds.push_back(Impl::Entry{path, std::move(sound), 0});
        // push_back on a deque leaves existing elements where they are, so pointers handed out
        // earlier stay valid.
        return &s.sounds.back().sound;
    } catch (const std::exception& e) {
        Log::Error(std::string("Sound not loaded: ") + e.what());
        return nullptr;
    }
}

void Audio::Play(const Sound* sound, float volume, float pitch) {
    Impl& s = State();
    if (!sound || s.muted) return;
    Impl::Entry* entry = s.EntryOf(sound);
    if (entry) ++entry->plays;
    s.backend->Play(*sound, std::clamp(volume, 0.0f, 1.0f), pitch);
}

// The zero gain silences sounds already started, and ApplyMusic then pauses or resumes the music.
void Audio::SetMuted(bool muted) {
    Impl& s = State();
    s.muted = muted;
    s.backend->SetGain(s.gain());
    s.ApplyMusic();
}

bool Audio::Muted() {
    return State().muted;
}

void Audio::SetVolume(float volume) {
    Impl& s = State();
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    s.backend->SetGain(s.gain());
}

float Audio::Volume() {
    return State().volume;
}

void Audio::SetMusic(const Sound* sound, float volume) {
    Impl& s = State();
    s.music = sound;
    s.musicVolume = std::clamp(volume, 0.0f, 1.0f);
    s.ApplyMusic();
}

void Audio::SetInBackground(bool inBackground) {
    Impl& s = State();
    if (s.inBackground == inBackground) return;
    s.inBackground = inBackground;
    s.ApplyMusic();
}

bool Audio::InBackground() {
    return State().inBackground;
}

// Reports the request, not the device, so it can be true with the silent backend.
bool Audio::MusicPlaying() {
    return State().musicAsked != nullptr;
}

float Audio::MusicVolume() {
    return State().musicVolume;
}

// Names are file stems, so "a/hit.wav" and "b/hit.wav" give two separate pairs, both called "hit".
std::vector<std::pair<std::string, int>> Audio::PlayCounts() {
    std::vector<std::pair<std::string, int>> counts;
    for (const Impl::Entry& e : State().sounds)
        if (e.plays > 0) counts.emplace_back(e.sound.name, e.plays);
    return counts;
}

}  // namespace engine
