#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/audio/internal/mixer.h"

namespace {

// clang-format off
// Creates the page's audio context with the master gain into the speaker and the music's gain into
// that. 0 when the browser has no Web Audio or refuses a context.
EM_JS(int, CreateAudioContext, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context();
    } catch (e) {
        return 0;
    }
    const master = context.createGain();
    master.connect(context.destination);
    const musicGain = context.createGain();
    musicGain.connect(master);
    const buffers = new Map();
    Module['webAudio'] = {
        context, master, musicGain,
        voices: [],  // the sounds playing, oldest first
        music: { key: 0, source: null, position: 0, startedAt: 0 },
        // The sound at `key` as an audio buffer at its own rate, made once; null when the browser
        // cannot hold it (a rate it does not take).
        buffer(key, samples, count, rate) {
            let buffer = buffers.get(key);
            if (buffer === undefined) {
                try {
                    buffer = context.createBuffer(1, count, rate);
                    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
                } catch (e) {
                    buffer = null;
                }
                buffers.set(key, buffer);
            }
            return buffer;
        },
    };
    return 1;
});

EM_JS(void, CloseAudioContext, (), {
    const audio = Module['webAudio'];
    if (!audio) return;
    delete Module['webAudio'];
    audio.context.close().catch(() => {});
});

// Starts a sound now, `pitch` its playback rate. With `voices` sounding, the oldest stops. While the
// context is held (before the first touch, in the background) a sound waits a tenth of a second for
// it to run, long enough for the tap that lets the sound out to be heard; after that it is dropped,
// so that what was asked for meanwhile does not all sound at once at the resume.
EM_JS(void, StartSound, (std::uintptr_t key, const float* samples, int count, int rate, float gain, float pitch,
                         int voices), {
    const audio = Module['webAudio'];
    const held = audio.context.state !== 'running';
    const buffer = audio.buffer(key, samples, count, rate);
    if (!buffer) return;
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.playbackRate.value = pitch;
    const level = audio.context.createGain();
    level.gain.value = gain;
    source.connect(level);
    level.connect(audio.master);
    source.onended = () => {
        const at = audio.voices.indexOf(source);
        if (at >= 0) audio.voices.splice(at, 1);
        level.disconnect();
    };
    if (audio.voices.length >= voices) audio.voices.shift().stop();
    audio.voices.push(source);
    source.start(0);
    if (held) setTimeout(() => { if (audio.context.state !== 'running') source.stop(); }, 100);
});

EM_JS(void, SetMasterGain, (float gain), { Module['webAudio'].master.gain.value = gain; });

// Loops the sound at `key` (0: pauses the music). The sound that paused carries on from where it
// was; another starts from its top.
EM_JS(void, LoopMusic, (std::uintptr_t key, const float* samples, int count, int rate, float gain), {
    const audio = Module['webAudio'];
    const music = audio.music;
    audio.musicGain.gain.value = gain;
    if (music.source && key === music.key) return;  // already looping
    if (music.source) {
        const heard = audio.context.currentTime - music.startedAt;
        music.position = (music.position + heard) % music.source.buffer.duration;
        music.source.stop();
        music.source.disconnect();
        music.source = null;
    }
    if (!key) return;
    const buffer = audio.buffer(key, samples, count, rate);
    if (!buffer) return;
    if (key !== music.key) {
        music.key = key;
        music.position = 0;
    }
    const source = audio.context.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    source.connect(audio.musicGain);
    // A context held now starts its clock, and the music with it, at the resume.
    source.start(0, music.position);
    music.startedAt = audio.context.currentTime;
    music.source = source;
});
// clang-format on

std::uintptr_t KeyOf(const engine::Sound& sound) {
    return reinterpret_cast<std::uintptr_t>(&sound);
}

class WebAudio final : public engine::AudioBackend {
public:
    ~WebAudio() override { CloseAudioContext(); }

    void Play(const engine::Sound& sound, float gain, float pitch) override {
        if (sound.samples.empty() || gain <= 0 || pitch <= 0) return;  // nothing to hear
        StartSound(KeyOf(sound), sound.samples.data(), static_cast<int>(sound.samples.size()),
                   sound.sampleRate, gain, pitch, engine::AudioMixer::kVoices);
    }

    void SetGain(float gain) override { SetMasterGain(gain); }

    void SetMusic(const engine::Sound* sound, float gain) override {
        if (!sound || sound->samples.empty()) {
            LoopMusic(0, nullptr, 0, 0, gain);
            return;
        }
        LoopMusic(KeyOf(*sound), sound->samples.data(), static_cast<int>(sound->samples.size()),
                  sound->sampleRate, gain);
    }
};

}  // namespace

namespace engine {

std::unique_ptr<AudioBackend> OpenWebAudio(std::string& whyNot) {
    if (!CreateAudioContext()) {
        whyNot = "this browser has no Web Audio";
        return nullptr;
    }
    return std::make_unique<WebAudio>();
}

}  // namespace engine
