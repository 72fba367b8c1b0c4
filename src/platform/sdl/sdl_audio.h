#pragma once
// The desktop's sound device through SDL2: opened once, mixed on SDL's audio thread by an
// AudioMixer that the game thread feeds through a lock-free queue.
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace engine {

// The default output device, or null with the reason in `whyNot` when there is none.
std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& whyNot);

}  // namespace engine
