#include "platform/web/web_haptics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

// Phones' vibration motors know no strength, only time: a weak pulse is a shorter one. Pulses
// under about 10 ms are not felt at all.
constexpr float kShortestFeltMilliseconds = 10;

// clang-format off
EM_JS(void, VibrateFor, (int milliseconds), {
    // Browsers refuse a vibration before the page's first tap; that refusal is no error.
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
        try { navigator.vibrate(milliseconds); } catch (e) {}
    }
});
// clang-format on

class WebHaptics final : public engine::HapticsBackend {
public:
    void Play(engine::HapticKind, engine::HapticPattern pattern) override {
        if (pattern.seconds <= 0 || pattern.strength <= 0) return;
        const float ms = pattern.seconds * 1000 * std::clamp(pattern.strength, 0.0f, 1.0f);
        VibrateFor(static_cast<int>(std::lround(std::max(ms, kShortestFeltMilliseconds))));
    }
    void Vibrate() override { VibrateFor(400); }
};

}  // namespace

namespace engine {

std::unique_ptr<HapticsBackend> OpenWebHaptics() {
    return std::make_unique<WebHaptics>();
}

}  // namespace engine
