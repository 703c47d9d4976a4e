#pragma once
#include <cstddef>
#include <vector>

// Whole-buffer operations shared by the sound recipes and the music.
using Samples = std::vector<float>;

namespace sampleTools {
std::size_t sampleCount(float seconds);
float timeOf(std::size_t index);
float peak(const Samples& samples);
// The RMS of the loudest 50 ms (of the whole buffer when it is shorter): how loud a sound is
// heard, where the peak says only how close it comes to clipping.
float loudness(const Samples& samples);
// Scales the buffer so its loudness sits at loudnessDb, or lower where that would take its peak
// past ceilingDb; silence stays silent.
void levelTo(Samples& samples, float loudnessDb, float ceilingDb);
void scale(Samples& samples, float gain);
// Short fades at both ends, so a one-shot neither starts nor stops with a click.
void fadeEdges(Samples& samples, float fadeInSeconds, float fadeOutSeconds);
// Adds a room to the buffer: dry + wet * reverb(dry).
void addReverb(Samples& samples, float size, float damping, float wet);
// Crossfade length used when a rendered stretch is folded into a loop.
std::size_t loopCrossfade(std::size_t loopLength);
// Folds a stretch of loopLength + loopCrossfade(loopLength) samples into a seamless loop of
// loopLength samples: the stretch past the end fades out over the head.
Samples crossfadeIntoLoop(const Samples& rendered, std::size_t loopLength);
// Where a loop may start: the rising zero crossing with the smallest step across it.
std::size_t quietRisingCrossing(const Samples& loop);
// Moves the sample at start to the front; a loop stays seamless.
void rotateTo(Samples& loop, std::size_t start);
// A seamless mono loop that starts at a quiet rising zero crossing.
Samples foldIntoLoop(const Samples& rendered, std::size_t loopLength);
// A frequency moved to the nearest whole number of cycles per loop, so the wave repeats exactly.
float loopFrequency(float frequency, float loopSeconds);
} // namespace sampleTools
