#pragma once
// Setting up the game around the main scene, and running it.
#include "app/options.h"

// Registers every component and data asset type that scenes and templates may name.
void RegisterAllTypes();

// Loads the main scene and runs `options.frames` frames of 1/60 s. Returns the exit code.
// Throws on a scene that does not load (the message names the file and the field).
int RunHeadless(const AppOptions& options);
