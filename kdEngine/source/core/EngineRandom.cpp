/*
 * Steps a 32-bit state that wraps modulo 2^32 and returns its bits 16 to 30.
 */
#include "core/EngineRandom.h"

uint32_t engineRandomState = 1;

int engineRandom()
{
    // From seed 1 the state becomes 1103527590, and the first value is 16838.
    engineRandomState = engineRandomState * 1103515245u + 12345u;
    return static_cast<int>((engineRandomState >> 16) & 0x7fff);
}

void seedEngineRandom(uint32_t seed) { engineRandomState = seed; }
