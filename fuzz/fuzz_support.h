#pragma once
// What the fuzz targets share: a scratch folder of their own, the fuzz input written there as a
// file (the loaders read files, and the file reading is part of what is fuzzed), and a quiet log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// A fresh folder for this process, removed at exit.
const std::filesystem::path& ScratchDir();

// Writes the input to `path`, replacing what was there.
void WriteInput(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Registers every type the game's files may name and silences the console.
void PrepareGame();

}  // namespace fuzz
