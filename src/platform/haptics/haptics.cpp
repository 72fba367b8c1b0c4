/*
 * Keeps one shared State behind the static Haptics calls: the owned backend, the request counters
 * and a started flag. Play drops None and out-of-range kinds, counts the request, then hands the
 * backend the kind with its fixed PatternOf pulse. Vibrate keeps its own tally, apart from the
 * per-kind counts. The state has no lock.
 */
#include "platform/haptics/haptics.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<HapticsBackend> backend = std::make_unique<RecordingHapticsBackend>();
    std::array<int, kHapticKindCount> requests{};
    int vibrations = 0;
    bool initialized = false;
};

// Built on the first call, so static initialisers in other files can use it too.
State& Get() {
    static State state;
    return state;
}

// A kind cast from an integer can hold any 32-bit value, so the range is checked before it indexes
// an array: -1 and 8 fail, 7 (None) passes.
bool Valid(HapticKind kind) {
    const auto value = static_cast<std::int32_t>(kind);
    return value >= 0 && value < kHapticKindCount;
}

}  // namespace

const char* ToString(HapticKind kind) {
    return Valid(kind) ? kHapticKindNames[static_cast<std::size_t>(kind)] : "None";
}

// Taps are short and light, outcomes longer; a failure is the one pulse meant to be unpleasant.
HapticPattern PatternOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0.25f, 0.015f};
        case HapticKind::Success:
            return {0.6f, 0.12f};
        case HapticKind::Warning:
            return {0.75f, 0.16f};
        case HapticKind::Failure:
            return {1.0f, 0.28f};
        case HapticKind::LightImpact:
            return {0.35f, 0.03f};
        case HapticKind::MediumImpact:
            return {0.6f, 0.05f};
        case HapticKind::HeavyImpact:
            return {0.95f, 0.08f};
        case HapticKind::None:
            break;
    }
    return {0.0f, 0.0f};
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    State& s = Get();
    s.backend.reset();
    s.backend = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

void Haptics::Initialize() {
    // Only a flag: Play and Vibrate do not consult it.
    Get().initialized = true;
}

void Haptics::Release() {
    Get().initialized = false;
}

bool Haptics::Initialized() {
    return Get().initialized;
}

void Haptics::Play(HapticKind kind) {
    if (!Valid(kind) || kind == HapticKind::None) return;
    State& s = Get();
    // Counted before the backend runs, so the tally holds whatever the device does.
    ++s.requests[static_cast<std::size_t>(kind)];
    s.backend->Play(kind, PatternOf(kind));
}

void Haptics::Vibrate() {
    State& s = Get();
    ++s.vibrations;
    s.backend->Vibrate();
}

const std::array<int, kHapticKindCount>& Haptics::RequestCounts() {
    return Get().requests;
}

int Haptics::VibrateCount() {
    return Get().vibrations;
}

}  // namespace engine
