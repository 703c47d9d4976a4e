#pragma once
#include <cstdint>

// The engine's one source of chance: a linear congruential generator seeded with 1 whenever an
// Engine is made, so every run draws the same sequence.
extern uint32_t engineRandomState;

// A value from 0 to 32767.
int engineRandom();
void seedEngineRandom(uint32_t seed);
