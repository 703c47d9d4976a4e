#pragma once
#include <cstdint>

// The chapter in play's counters and flags; zeroed at every chapter start and save load, never saved.
extern int32_t levelState[10];
