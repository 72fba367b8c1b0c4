// The desktop's sound device and controller rumble behind the engine's services. SDL's dummy
// audio driver stands in for a sound card: it pulls buffers on its own thread like a real one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/haptics/haptics.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_haptics.h"

namespace {

engine::Sound Tone() {
    engine::Sound sound;
    sound.name = "tone";
    sound.sampleRate = 44100;
    sound.samples.assign(4410, 0.25f);
    return sound;
}

TEST(SdlDevices, TheSoundDeviceOpensOnceMixesOnItsThreadAndClosesCleanly) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const engine::Sound tone = Tone();
    for (int run = 0; run < 2; ++run) {  // closed and opened again, as a second window would
        std::string whyNot;
        std::unique_ptr<engine::AudioBackend> device = engine::OpenSdlAudio(whyNot);
        ASSERT_TRUE(device) << whyNot;
        for (int i = 0; i < 40; ++i) {
            device->Play(tone, 0.5f, 1.0f + 0.1f * (i % 5));
            device->SetGain(i % 2 ? 1.0f : 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

TEST(SdlDevices, WithoutASoundDeviceTheAppIsToldWhy) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string whyNot;
    EXPECT_FALSE(engine::OpenSdlAudio(whyNot));
    EXPECT_FALSE(whyNot.empty());
}

TEST(SdlDevices, RumbleWithoutAControllerIsOnlyCounted) {
    engine::Haptics::SetBackend(engine::OpenSdlHaptics());
    engine::Haptics::Play(engine::HapticKind::HeavyImpact);
    engine::Haptics::Vibrate();
    EXPECT_EQ(engine::Haptics::RequestCounts()[static_cast<int>(engine::HapticKind::HeavyImpact)], 1);
    engine::Haptics::SetBackend(nullptr);
}

}  // namespace
