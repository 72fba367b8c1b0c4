#pragma once
// The game in a window: real time, the player's pointer (unless the bot or a script drives it),
// drawn every frame.
#include "app/options.h"

// Runs until the window is closed (or for --frames frames), saving the screenshots asked for.
// Returns the exit code; throws std::exception when the window, the renderer or the game cannot
// start, or a screenshot cannot be written.
int RunWindowed(const AppOptions& options);
