/*
 * Turns compressed sounds into plain WAV files, one at a time. UnpackSounds walks the folder and
 * decodes each sound whole into a heap buffer, which WriteWav puts behind a 44-byte header. The
 * first failure throws and ends the walk; sounds converted before it stay converted.
 */
#include "platform/web/web_sounds.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// The decoder itself is compiled once, in stb_implementations.cpp.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void WriteWav(const std::string& file, const short* samples, int frames, int channels, int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error(file + ": cannot be written");
    // Two bytes a sample: 1000 stereo frames make 4000 bytes.
    const std::uint32_t dataBytes =
        static_cast<std::uint32_t>(frames) * static_cast<std::uint32_t>(channels) * 2;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto channelCount = static_cast<std::uint32_t>(channels);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header,
    // then the samples. For 4000 bytes of samples it is 4036.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // the format chunk's size
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, channelCount, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * channelCount * 2, 4);  // bytes a second
    PutLittleEndian(out, channelCount * 2, 2);         // bytes a frame
    PutLittleEndian(out, 16, 2);                       // bits a sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    out.write(reinterpret_cast<const char*>(samples), static_cast<std::streamsize>(dataBytes));
    if (!out) throw std::runtime_error(file + ": cannot be written");
}

}  // namespace

void UnpackSounds(const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing)) {
        const fs::path ogg = entry.path();
        if (ogg.extension() != ".ogg") continue;
        int channels = 0;
        int sampleRate = 0;
        short* samples = nullptr;
        const int frames = stb_vorbis_decode_filename(ogg.c_str(), &channels, &sampleRate, &samples);
        if (frames < 0 || !samples) throw std::runtime_error(ogg.string() + ": not an Ogg Vorbis sound");
        fs::path wav = ogg;
        wav.replace_extension(".wav");
        // The decoder allocates the samples with malloc, so they are freed by hand on both ways
        // out.
        try {
            WriteWav(wav.string(), samples, frames, channels, sampleRate);
        } catch (...) {
            std::free(samples);
            throw;
        }
        std::free(samples);
        // Reached only when WriteWav did not throw, so a failed write leaves the source in place.
        fs::remove(ogg);
    }
}

}  // namespace engine
