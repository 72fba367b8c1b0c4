#pragma once
// The page carries the game's sounds as Ogg Vorbis, a tenth of their size as WAV. Before the game
// loads anything they become again the WAV files its sound loader reads, in the page's memory:
// most already by the browser (early_sounds.js), the rest here.
#include <string>

namespace engine {

// Writes each NAME.ogg in `folder` as the 16-bit PCM NAME.wav beside it and removes the .ogg.
// Throws std::runtime_error naming a file that does not decode or cannot be written.
void UnpackSounds(const std::string& folder);

}  // namespace engine
