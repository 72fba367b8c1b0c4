/*
 * Plays sound through an SDL output device, whose callback pulls float samples from a mixer that
 * the backend's other calls feed. The device is opened on a separate thread while the caller
 * carries on. The caller polls Ready, then calls Take once for the backend, or for null and the
 * reason.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <chrono>
#include <optional>

#include "platform/audio/internal/mixer.h"

namespace engine {
namespace {

class SdlAudio final : public AudioBackend {
public:
    ~SdlAudio() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& whyNot) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            whyNot = SDL_GetError();
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 512;  // about 11 ms: a tap is heard with the frame it happens on
        want.callback = &SdlAudio::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The device opens paused, so the callback cannot run before the mixer exists.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            whyNot = SDL_GetError();
            return false;
        }
        // SDL may grant another rate or channel count than asked, so both come from `have`. The
        // format may not change, so the callback can write floats.
        channels_ = have.channels;
        mixer_.emplace(have.freq);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // `mixer_` is empty until Open succeeds; OpenSdlAudio returns only opened objects, so these
    // calls need no check.
    void Play(const Sound& sound, float gain, float pitch) override { mixer_->Play(sound, gain, pitch); }
    void SetGain(float gain) override { mixer_->SetGain(gain); }
    void SetMusic(const Sound* sound, float gain) override { mixer_->SetMusic(sound, gain); }

private:
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudio*>(user);
        // A frame spans all channels: 4096 bytes in stereo are 4096 / (4 * 2) = 512 frames.
        const int frames = bytes / (static_cast<int>(sizeof(float)) * self->channels_);
        self->mixer_->Mix(reinterpret_cast<float*>(stream), frames, self->channels_);
    }

    SDL_AudioDeviceID device_ = 0;
    int channels_ = 2;
    std::optional<AudioMixer> mixer_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& whyNot) {
    auto audio = std::make_unique<SdlAudio>();
    if (!audio->Open(whyNot)) return nullptr;
    return audio;
}

SdlAudioOpener::SdlAudioOpener() {
    auto open = [] {
        Outcome outcome;
        outcome.device = OpenSdlAudio(outcome.whyNot);
        return outcome;
    };
    // Without the explicit policy the task could be deferred until `get`, and Ready would never
    // turn true.
    outcome_ = std::async(std::launch::async, open);
}

SdlAudioOpener::~SdlAudioOpener() {
    if (outcome_.valid()) outcome_.wait();
}

bool SdlAudioOpener::Ready() const {
    return outcome_.valid() && outcome_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::unique_ptr<AudioBackend> SdlAudioOpener::Take(std::string& whyNot) {
    // Blocks if opening is still running, and leaves the future invalid, so Ready is false
    // afterwards.
    Outcome outcome = outcome_.get();
    whyNot = std::move(outcome.whyNot);
    return std::move(outcome.device);
}

}  // namespace engine
