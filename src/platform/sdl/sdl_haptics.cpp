#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

class SdlRumble final : public HapticsBackend {
public:
    SdlRumble() { available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    ~SdlRumble() override {
        if (controller_) SDL_GameControllerClose(controller_);
        if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void Play(HapticKind, HapticPattern pattern) override { Rumble(pattern); }
    void Vibrate() override { Rumble({0.8f, 0.4f}); }

private:
    void Rumble(HapticPattern pattern) {
        SDL_GameController* controller = Controller();
        if (!controller || pattern.strength <= 0 || pattern.seconds <= 0) return;
        const auto strength = static_cast<Uint16>(std::clamp(pattern.strength, 0.0f, 1.0f) * 0xFFFF);
        const auto ms = static_cast<Uint32>(pattern.seconds * 1000.0f + 0.5f);
        // Both motors: the low one carries the weight of a pulse, the high one its edge.
        SDL_GameControllerRumble(controller, strength, strength, std::max<Uint32>(ms, 1));
    }

    // The controller plugged in now; one pulled out is let go and the next one found.
    SDL_GameController* Controller() {
        if (!available_) return nullptr;
        if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
        if (!controller_) {
            SDL_GameControllerUpdate();
            for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
                if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        }
        return controller_;
    }

    bool available_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticsBackend> OpenSdlHaptics() {
    return std::make_unique<SdlRumble>();
}

}  // namespace engine
