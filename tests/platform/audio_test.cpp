// The sound path: WAV files in, the mixer on the audio thread, the service the game calls.
#include "support/counting_allocator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/asset.h"
#include "platform/audio/audio.h"
#include "platform/audio/internal/mixer.h"
#include "platform/audio/internal/spsc_queue.h"
#include "platform/log.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// A minimal RIFF WAVE writer for fixtures.
std::string WavBytes(int rate, int channels, int bits, const std::vector<std::int16_t>& samples,
                     const char* format = "fmt ") {
    // Appends the low byte first, as RIFF requires on any host: 16 becomes the bytes 10 00 00 00
    // in hex.
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, std::uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    std::string data;
    for (std::int16_t v : samples) u16(data, static_cast<std::uint16_t>(v));
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Two 16-bit samples give 40.
    u32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVE";
    // A replacement id must also be four characters long, or every field after it shifts.
    out += format;
    u32(out, 16);
    u16(out, 1);
    u16(out, static_cast<std::uint16_t>(channels));
    u32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 44100 Hz, 2 channels and 16 bits give 176400. The block size below is the
    // same product without the rate, here 4.
    u32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(out, static_cast<std::uint16_t>(channels * bits / 8));
    u16(out, static_cast<std::uint16_t>(bits));
    out += "data";
    u32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

class AudioFiles : public ::testing::Test {
protected:
    // Pointing the asset root at the temporary directory lets a test write a fixture and then load
    // it by its relative path, such as sounds/shot.wav.
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "sounds");
        Assets::SetRoot(dir_.string());
    }
    // The unnamed stream is destroyed at the end of its statement, which flushes the bytes before
    // a caller opens the returned path.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    test_support::TempDir dir_{"audio"};
};

// The length is in samples, so 96 of them last 96 output frames only when the sound's rate equals
// the mixer's and the pitch is 1.
Sound Constant(float value, int length, int rate = 48000) {
    Sound s;
    s.name = "tone";
    s.sampleRate = rate;
    s.samples.assign(static_cast<std::size_t>(length), value);
    return s;
}

}  // namespace

TEST_F(AudioFiles, ReadsMonoAndMixesStereoDown) {
    Sound mono = LoadWav(Write("sounds/pop.wav", WavBytes(22050, 1, 16, {16384, -16384, 0})));
    EXPECT_EQ(mono.name, "pop");
    EXPECT_EQ(mono.sampleRate, 22050);
    // Samples are scaled by 32768, so 16384 reads as exactly 0.5 and the floats can be compared
    // without a tolerance.
    EXPECT_EQ(mono.samples, (std::vector<float>{0.5f, -0.5f, 0.0f}));

    Sound stereo = LoadWav(Write("sounds/wide.wav", WavBytes(44100, 2, 16, {16384, 0, -8192, -8192})));
    // Each pair is averaged into one sample: 16384 and 0 give 8192, which is 0.25, and two of
    // -8192 stay -0.25.
    EXPECT_EQ(stereo.samples, (std::vector<float>{0.25f, -0.25f}));
}

TEST_F(AudioFiles, BadFilesNameTheFileAndTheFault) {
    // clang-format off
    struct Case { const char* name; std::string bytes; const char* says; };
    // Each text must appear in the message together with the full path. The 8-bit and six-channel
    // files hold no samples, so the header alone has to be enough to refuse them.
    const Case cases[] = {
        {"text.wav",   "hello, not a sound",                          "not a RIFF WAVE"},
        {"8bit.wav",   WavBytes(44100, 1, 8, {}),                     "16-bit"},
        {"six.wav",    WavBytes(44100, 6, 16, {}),                    "channels"},
        {"nofmt.wav",  WavBytes(44100, 1, 16, {1, 2}, "junk"),        "no format chunk"},
        {"slow.wav",   WavBytes(100, 1, 16, {1}),                     "sample rate"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string file = Write(c.name, c.bytes);
        try {
            LoadWav(file);
            // Reached only when LoadWav returns. An exception of another type is not caught below
            // and fails the test through the framework.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(AudioMixer, MixesVoicesAtTheirGainIntoEveryChannel) {
    AudioMixer mixer(48000);
    Sound a = Constant(0.25f, 100), b = Constant(0.5f, 50);
    mixer.Play(a, 1.0f, 1.0f);
    mixer.Play(b, 0.5f, 1.0f);
    // Two interleaved channels of 100 frames: frame n starts at index 2 * n, so index 120 is the
    // left channel of frame 60, past the 50 samples of the second sound.
    std::vector<float> out(2 * 100);
    mixer.Mix(out.data(), 100, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);        // 0.25 + 0.5 * 0.5
    EXPECT_FLOAT_EQ(out[1], out[0]);      // the same in both channels
    EXPECT_FLOAT_EQ(out[2 * 60], 0.25f);  // b has ended
    // Both sounds are used up by now. The buffer still holds the first mix, so a zero here also
    // shows that Mix overwrites its output instead of adding to it.
    mixer.Mix(out.data(), 100, 2);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(AudioMixer, PitchAndSampleRateSetHowFastASoundIsRead) {
    // clang-format off
    struct Case { int sourceRate; float pitch; int framesHeard; };
    // The expected count is 96 * 48000 / (sourceRate * pitch); for 24000 Hz at pitch 1 that is
    // 192.
    const Case cases[] = {
        {48000, 1.0f, 96},
        {48000, 2.0f, 48},   // an octave up lasts half as long
        {24000, 1.0f, 192},  // a clip at half the device rate is stretched to its real length
        {48000, 0.5f, 192},
    };
    // clang-format on
    for (const Case& c : cases) {
        AudioMixer mixer(48000);
        Sound s = Constant(0.5f, 96, c.sourceRate);
        mixer.Play(s, 1.0f, c.pitch);
        // Longer than the longest case of 192 frames, so the end of each sound falls inside the
        // buffer.
        std::vector<float> out(400);
        mixer.Mix(out.data(), 400, 1);
        int heard = 0;
        // The sound is a constant 0.5, so a nonzero frame is one in which it was heard.
        for (float v : out) heard += v != 0.0f;
        EXPECT_EQ(heard, c.framesHeard) << c.sourceRate << " Hz at pitch " << c.pitch;
    }
}

TEST(AudioMixer, MasterGainClipsAndSilences) {
    AudioMixer mixer(48000);
    // Long enough that both voices are still playing in the second mix; otherwise its silence
    // would say nothing about the gain. Together they reach 1.6, which is cut to 1.
    Sound loud = Constant(0.8f, 1000);
    mixer.Play(loud, 1.0f, 1.0f);
    mixer.Play(loud, 1.0f, 1.0f);
    float out[10];
    mixer.Mix(out, 10, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "two loud voices clip rather than wrap";
    mixer.SetGain(0);
    mixer.Mix(out, 10, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "muting silences what is already playing";
}

TEST(AudioMixer, ANewSoundTakesTheOldestVoiceWhenAllAreBusy) {
    AudioMixer mixer(48000);
    Sound first = Constant(0.5f, 10000), other = Constant(0.01f, 10000);
    mixer.Play(first, 1, 1);
    // With the first sound this makes one play more than there are voices. Had a quiet sound given
    // way instead, the sum would still contain the 0.5.
    for (int i = 0; i < AudioMixer::kVoices; ++i) mixer.Play(other, 1, 1);
    float out[4];
    mixer.Mix(out, 4, 1);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoices);
    EXPECT_NEAR(out[0], 0.01f * AudioMixer::kVoices, 1e-5f) << "the first sound gave way";
}

TEST(AudioMixer, TheMusicLoopsRoundPausesInPlaceAndRestartsForAnotherSound) {
    AudioMixer mixer(48000);
    Sound loop = Constant(0, 4), other = Constant(0.5f, 8);
    // Four different values show the read position in the output. Constant supplies only the name
    // and the rate here.
    loop.samples = {0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<float> out(6);
    mixer.SetMusic(&loop, 0.5f);
    // Six frames over four samples wrap once and stop before index 2, which is where the music
    // resumes after the pause.
    mixer.Mix(out.data(), 6, 1);
    EXPECT_EQ(out, (std::vector<float>{0.05f, 0.1f, 0.15f, 0.2f, 0.05f, 0.1f})) << "round and round";
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "the music takes no voice from the sounds";
    mixer.SetMusic(nullptr, 0.5f);
    mixer.Mix(out.data(), 2, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "paused";
    mixer.SetMusic(&loop, 1);
    mixer.Mix(out.data(), 2, 1);
    EXPECT_FLOAT_EQ(out[0], 0.3f) << "carries on where it paused, at its new gain";
    mixer.SetMusic(&other, 1);
    mixer.SetGain(0.5f);
    mixer.Mix(out.data(), 1, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f) << "another sound from its top, under the master gain";
}

TEST(AudioMixer, PlayingAndMixingAllocateNothing) {
    AudioMixer mixer(48000);
    Sound s = Constant(0.1f, 4800);
    std::vector<float> out(2 * 800);
    // Started after the sound and the buffer exist, so their allocations stay out of the count.
    test_support::AllocationWatch allocations;
    for (int frame = 0; frame < 100; ++frame) {
        // At pitch 1 the sound lasts six mixes of 800 frames, so new plays overlap older ones and
        // several voices are busy while allocations are counted.
        mixer.Play(s, 0.5f, 1.0f + frame * 0.01f);
        mixer.Mix(out.data(), 800, 2);
    }
    EXPECT_EQ(allocations.count(), 0u);
}

TEST(SpscQueue, HandsEveryValueOverInOrderAcrossThreads) {
    // Far smaller than the number of values sent, so the storage is reused many times and the
    // producer can find it full.
    SpscQueue<int, 64> queue;
    constexpr int kCount = 200000;
    std::thread producer([&] {
        // The counter moves on only when Push accepts the value; a refused value is offered again,
        // so none is skipped.
        for (int i = 0; i < kCount;)
            if (queue.Push(i)) ++i;
    });
    int expected = 0;
    bool ordered = true;
    while (expected < kCount) {
        int value;
        if (queue.Pop(value)) ordered = ordered && value == expected++;
    }
    // The thread must be joined before its object is destroyed, and after that no late Push can
    // disturb the check for an empty queue.
    producer.join();
    EXPECT_TRUE(ordered);
    int spare;
    EXPECT_FALSE(queue.Pop(spare));
}

TEST(SpscQueue, AFullQueueRefusesRatherThanOverwrites) {
    SpscQueue<int, 4> queue;
    // All four slots are usable; none is held back to tell a full queue from an empty one.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(queue.Push(i));
    EXPECT_FALSE(queue.Push(99));
    int value;
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, 0);
}

TEST_F(AudioFiles, TheServiceCountsWhatItAsksOfTheDeviceAndMutingAsksNothing) {
    Write("sounds/shot.wav", WavBytes(44100, 1, 16, {100, 200}));
    Write("sounds/merge.wav", WavBytes(44100, 1, 16, {100}));
    test_support::RecordingAudio audio;
    EXPECT_FLOAT_EQ(audio.gain, 1.0f) << "a new device starts at the service's level";

    const Sound* shot = Audio::Load("sounds/shot.wav");
    const Sound* merge = Audio::Load("sounds/merge.wav");
    ASSERT_TRUE(shot && merge);
    // Pointer equality is the test: a second load must hand back the same object, so callers may
    // keep and compare the pointers.
    EXPECT_EQ(Audio::Load("sounds/shot.wav"), shot) << "loaded once per path";
    Audio::Play(merge, 1, 2);
    Audio::Play(shot);
    Audio::Play(merge);
    Audio::SetMuted(true);
    EXPECT_FLOAT_EQ(audio.gain, 0.0f);
    // Neither this play under mute nor the null one reaches the device or the counts, which leaves
    // two plays of merge and one of shot.
    Audio::Play(merge);
    Audio::Play(nullptr);
    Audio::SetMuted(false);
    Audio::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.gain, 0.5f);

    using Counts = std::vector<std::pair<std::string, int>>;
    // The expected list puts shot first although merge was played first; shot was the first to be
    // loaded.
    EXPECT_EQ(Audio::PlayCounts(), (Counts{{"shot", 1}, {"merge", 2}}));
    ASSERT_EQ(audio.played.size(), 3u);
    EXPECT_EQ(audio.played[0].sound, "merge");
    EXPECT_FLOAT_EQ(audio.played[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.played[0].pitch, 2.0f);
}

namespace {
// A name that is not listed counts as 0, so this can be asked before the first play.
int PlaysOf(const std::string& name) {
    for (const auto& [n, count] : Audio::PlayCounts())
        if (n == name) return count;
    return 0;
}
}  // namespace

TEST_F(AudioFiles, TheMusicPausesInTheBackgroundAndUnderMuteAndEachResumptionCounts) {
    Write("sounds/tune.wav", WavBytes(22050, 1, 16, {100, 200, 300}));
    test_support::RecordingAudio audio;
    const Sound* tune = Audio::Load("sounds/tune.wav");
    ASSERT_TRUE(tune);
    // The counts belong to the service and not to this test's device, so the test compares against
    // a starting value instead of assuming zero.
    const int before = PlaysOf("tune");

    Audio::SetMusic(tune, 0.4f);
    Audio::SetMusic(tune, 0.2f);
    EXPECT_EQ(audio.musicAsked(), tune);
    EXPECT_FLOAT_EQ(audio.musicGain(), 0.2f);
    EXPECT_TRUE(Audio::MusicPlaying());
    EXPECT_EQ(PlaysOf("tune"), before + 1) << "a change of volume is no new start";

    Audio::SetInBackground(true);
    EXPECT_EQ(audio.musicAsked(), nullptr);
    EXPECT_FALSE(Audio::MusicPlaying());
    // The request is remembered while it is silent: the return to the foreground applies this gain
    // of 0.3, not the earlier 0.2.
    Audio::SetMusic(tune, 0.3f);
    EXPECT_EQ(audio.musicAsked(), nullptr) << "the game asking again in the background is not heard";
    Audio::SetInBackground(false);
    EXPECT_EQ(audio.musicAsked(), tune);
    EXPECT_FLOAT_EQ(audio.musicGain(), 0.3f);

    Audio::SetMuted(true);
    EXPECT_EQ(audio.musicAsked(), nullptr);
    Audio::SetMuted(false);
    EXPECT_EQ(audio.musicAsked(), tune);
    // The three starts are the first SetMusic, the return to the foreground and the unmuting; the
    // two SetMusic calls that only changed the gain add none.
    EXPECT_EQ(PlaysOf("tune"), before + 3) << "started, back from the background, unmuted";

    test_support::RecordingAudio other;  // in the first one's place
    EXPECT_EQ(other.musicAsked(), tune) << "a device opened late still hears the music";
    Audio::SetMusic(nullptr);
    EXPECT_EQ(other.musicAsked(), nullptr);
    EXPECT_FALSE(Audio::MusicPlaying());
}

TEST_F(AudioFiles, AMissingSoundIsNullAndOneErrorLine) {
    Log::Capture log;
    // The failure comes back as a null pointer and not as an exception, so the log line is the
    // only place that names the file.
    EXPECT_EQ(Audio::Load("sounds/none.wav"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("none.wav"), std::string::npos);
    Audio::Play(nullptr);  // harmless
}
