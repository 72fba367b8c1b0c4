/*
 * Hands out one process-wide generator, constructed on the first call.
 */
#include "board/game_random.h"

std::mt19937& GameRandom() {
    static std::mt19937 generator;
    return generator;
}
