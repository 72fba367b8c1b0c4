#pragma once
// Reads a scripted pointer for headless runs: a JSON list of
//   {"frame": 12, "type": "down" | "up" | "move", "x": 540, "y": 960}
// in pixels with the origin at the bottom-left. A down without x and y taps the screen centre;
// an up or move without them keeps the pointer where it is.
#include <string>

#include "platform/input.h"

// Adds the file's events to `input`. Throws std::runtime_error naming the file, the entry and
// what is wrong with it.
void LoadInputScript(const std::string& file, engine::Vec2 screenSize, engine::ScriptedInput& input);
