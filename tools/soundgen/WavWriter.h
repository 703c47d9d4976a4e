#pragma once
#include "SampleTools.h"
#include <string>

// Writes mono samples as a 16-bit PCM WAV file at the game's sample rate. The file appears
// whole or not at all: it is written beside its final name and renamed into place.
void writeWav(const std::string& path, const Samples& samples);
