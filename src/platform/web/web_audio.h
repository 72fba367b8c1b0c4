#pragma once
// The game's sound in a web page: the browser's Web Audio, played on the page's own thread with
// no mixing of ours. Each sound becomes an audio buffer the first time it is played (kept for as
// long as the device is open), each play a buffer source through a gain of its own into the master
// gain; the music loops in a source of its own under the master gain. The page reaches the audio
// context as Module.webAudio.context: browsers hold it until the player's first touch, and the
// page resumes it then and holds it while the page is hidden (web/index.html). A sound asked for
// while it is held is heard only if it runs within a tenth of a second (the tap that lets it out).
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace engine {

// The page's audio context, created now, or null with the reason in `whyNot` when the browser
// has no Web Audio.
std::unique_ptr<AudioBackend> OpenWebAudio(std::string& whyNot);

}  // namespace engine
