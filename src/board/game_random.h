#pragma once
// The game's one random sequence. Every draw the game makes comes from here, so a run started
// from the same seed plays out the same way.
#include <random>

// Starts from the generator's default seed; reseed it with GameRandom().seed(n).
std::mt19937& GameRandom();
