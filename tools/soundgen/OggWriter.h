#pragma once
#include "SampleTools.h"
#include <string>

// Encodes a stereo pair of sample buffers as Ogg Vorbis at the game's sample rate, written
// beside its final name and renamed into place. The stream serial number comes from the
// caller, so the same input always gives the same bytes.
void writeOggVorbis(const std::string& path, const Samples& left, const Samples& right, unsigned serial);
