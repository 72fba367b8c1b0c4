#pragma once
// Haptics: short pulses of the device's vibration motor, one process-wide service in front of a
// device backend.
//
// The game asks for a HapticKind; the engine decides what each kind feels like (PatternOf), so
// every backend plays the same strength and length for it. The app picks the backend: a game
// controller's rumble on a desktop, the recording-only one in headless runs and tests (the
// default). Either way the service counts the requests per kind for tests and the state dump.
//
// A new platform (the browser's navigator.vibrate, say) adds a HapticsBackend; game code only
// ever sees this header.
#include <array>
#include <cstdint>
#include <memory>

namespace engine {

// Stored as a 32-bit integer in authored settings; the values are fixed.
enum class HapticKind : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};
inline constexpr int kHapticKindCount = 8;
inline constexpr std::array<const char*, kHapticKindCount> kHapticKindNames{
    "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact", "None"};
const char* ToString(HapticKind kind);

// What a pulse feels like: motor strength 0 to 1 for `seconds`.
struct HapticPattern {
    float strength;
    float seconds;
};
// The feel of each kind. None is no pulse at all.
HapticPattern PatternOf(HapticKind kind);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Plays one pulse now. Game thread; must not block.
    virtual void Play(HapticKind kind, HapticPattern pattern) = 0;
    // The platform's plain vibration, where it has one.
    virtual void Vibrate() {}
};

// Plays nothing: for headless runs and tests, which read the service's counts instead.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(HapticKind, HapticPattern) override {}
};

class Haptics {
public:
    // Replaces the device; null means the recording-only one.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);

    // Meaningful on platforms whose haptic engine must be started and stopped; harmless elsewhere.
    static void Initialize();
    static void Release();
    static bool Initialized();

    // One pulse of `kind`, with no fallback to the plain vibration. None asks for nothing.
    static void Play(HapticKind kind);
    // One plain device vibration.
    static void Vibrate();

    // Requests per kind since the process started, indexed by the kind's value.
    static const std::array<int, kHapticKindCount>& RequestCounts();
    static int VibrateCount();
};

}  // namespace engine
