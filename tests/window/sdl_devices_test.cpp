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

// The window opens the device in the background; whatever happens there reaches the game thread.
TEST(SdlDevices, TheSoundDeviceOpenedInTheBackgroundIsHandedOverOrSaysWhyNot) {
    // clang-format off
    const struct { const char* driver; bool opens; } cases[] = {
        {"dummy",          true},
        {"no-such-driver", false},
    };
    // clang-format on
    const engine::Sound tone = Tone();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.driver);
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        engine::SdlAudioOpener opener;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!opener.Ready() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(opener.Ready());
        std::string whyNot;
        std::unique_ptr<engine::AudioBackend> device = opener.Take(whyNot);
        EXPECT_FALSE(opener.Ready());
        EXPECT_EQ(static_cast<bool>(device), c.opens);
        EXPECT_EQ(whyNot.empty(), c.opens) << whyNot;
        if (device) device->Play(tone, 1.0f, 1.0f);
    }
}

TEST(SdlDevices, RumbleWithoutAControllerIsOnlyCounted) {
    engine::Haptics::SetBackend(engine::OpenSdlHaptics());
    engine::Haptics::Play(engine::HapticKind::HeavyImpact);
    engine::Haptics::Vibrate();
    EXPECT_EQ(engine::Haptics::RequestCounts()[static_cast<int>(engine::HapticKind::HeavyImpact)], 1);
    engine::Haptics::SetBackend(nullptr);
}

}  // namespace
