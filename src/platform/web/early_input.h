#pragma once
// Touches and clicks that reach the page before the game is built fall on no game.

namespace engine {

// Drops every pointer event the window has queued so far (touches, clicks, moves, wheel turns);
// the window's other events stay.
void DropQueuedPointerEvents();

}  // namespace engine
