/*
 * Reads a 16-bit PCM WAV file into mono float samples. The file is loaded whole, its chunks are
 * walked to find the format and the sample bytes, and the two are checked together before
 * conversion. Every refusal is thrown as a runtime_error that starts with the file name, which
 * Audio::Load turns into a log line and a null result.
 */
#include "platform/audio/sound.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace engine {

namespace {

// WAV numbers are little-endian, and assembling them byte by byte works on any host order and
// alignment. The top byte is widened to unsigned first because shifting a promoted int by 24 could
// reach its sign bit.
std::uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

Sound LoadWav(const std::string& file) {
    // Always throws, so the code after each check can rely on the condition it tested.
    auto fail = [&](const std::string& what) { throw std::runtime_error(file + ": " + what); };
    // Opened at the end so that tellg gives the size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) fail("cannot be read");
    // Read whole, in one call: a byte at a time through the stream takes a tenth of a second for
    // the music in a browser.
    const std::streamoff length = in.tellg();
    std::vector<unsigned char> bytes(length > 0 ? static_cast<std::size_t>(length) : 0);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        fail("cannot be read");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        fail("not a RIFF WAVE file");

    int channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // A chunk is a four-byte tag, a four-byte size and a body. Fewer than eight bytes left over
    // cannot hold a header and are ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = ReadU32(chunk + 4);
        if (at + 8 + size > bytes.size()) fail("chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) fail("format chunk too short");
            if (ReadU16(chunk + 8) != 1) fail("only PCM samples are supported");
            channels = ReadU16(chunk + 10);
            rate = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only the place is noted, so the format chunk may also come after the data; with
            // several data chunks the last one is used.
            data = chunk + 8;
            dataSize = size;
        }
        // A body of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (channels == 0) fail("no format chunk");
    if (!data) fail("no data chunk");
    if (bits != 16) fail("expected 16-bit samples, got " + std::to_string(bits) + "-bit");
    if (channels != 1 && channels != 2) fail("expected 1 or 2 channels, got " + std::to_string(channels));
    if (rate < 8000 || rate > 192000) fail("sample rate " + std::to_string(rate) + " is out of range");

    Sound sound;
    sound.name = std::filesystem::path(file).stem().string();
    sound.sampleRate = rate;
    // Division drops an incomplete last frame: 10 bytes of stereo make 2 frames of 4 bytes.
    const std::size_t frames = dataSize / (2u * static_cast<std::size_t>(channels));
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Channels are averaged, not added, so the result stays within -1 to 1: a stereo pair of
        // 16384 and 0 becomes (0.5 + 0) / 2 = 0.25.
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += static_cast<std::int16_t>(ReadU16(data + (i * channels + c) * 2)) / 32768.0f;
        sound.samples[i] = sum / static_cast<float>(channels);
    }
    return sound;
}

}  // namespace engine
