#pragma once
// The desktop's sound device through SDL2: opened once, mixed on SDL's audio thread by an
// AudioMixer that the game thread feeds through a lock-free queue.
#include <future>
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace engine {

// The default output device, or null with the reason in `whyNot` when there is none.
std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& whyNot);

// Opens the default output device on a thread of its own, so that a slow sound server, or SDL's
// wait on a device that is not there (a tenth of a second on a machine without a sound card),
// never holds up the window's first frame. Start it once SDL's video is up; until the attempt has
// ended, make no other SDL init or quit call (SDL counts its subsystems without a lock). A web
// page has no use for it: its sound is the browser's own (web_audio.h).
class SdlAudioOpener {
public:
    SdlAudioOpener();
    ~SdlAudioOpener();  // waits for an attempt still going on
    SdlAudioOpener(const SdlAudioOpener&) = delete;
    SdlAudioOpener& operator=(const SdlAudioOpener&) = delete;

    // True once the attempt has ended, whatever its outcome, and until Take.
    bool Ready() const;
    // Waits for the attempt to end and hands over the device, or null with the reason in
    // `whyNot`. Once only.
    std::unique_ptr<AudioBackend> Take(std::string& whyNot);

private:
    struct Outcome {
        std::unique_ptr<AudioBackend> device;
        std::string whyNot;
    };
    std::future<Outcome> outcome_;
};

}  // namespace engine
