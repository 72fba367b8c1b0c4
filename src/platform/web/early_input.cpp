/*
 * Gathers waiting input into SDL's queue first, since a flush removes only queued events.
 */
#include "platform/web/early_input.h"

#include <SDL.h>

namespace engine {

void DropQueuedPointerEvents() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    SDL_FlushEvents(SDL_FINGERDOWN, SDL_FINGERMOTION);
}

}  // namespace engine
