/*
 * Hands text to the desktop clipboard through SDL. A refusal is logged with SDL's own reason and
 * returned as false, so the caller can carry on.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/log.h"

namespace engine {
namespace {

class SdlClipboard final : public ClipboardBackend {
public:
    bool SetText(const std::string& text) override {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        Log::Warning(std::string("SDL could not set the clipboard: ") + SDL_GetError());
        return false;
    }
};

}  // namespace

std::unique_ptr<ClipboardBackend> OpenSdlClipboard() {
    return std::make_unique<SdlClipboard>();
}

}  // namespace engine
