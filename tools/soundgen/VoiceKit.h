#pragma once
#include "Biquad.h"
#include "NoiseRandom.h"
#include "SampleTools.h"

// Building blocks several recipes share: vocal formants and short events added into a buffer.
namespace voiceKit {
// Three parallel band filters that give a buzzing source the colour of a vowel.
struct Formants
{
    Biquad bands[3];
    float gains[3] = {1.0f, 0.6f, 0.25f};

    void set(float f1, float f2, float f3, float q);
    float process(float x);
};

// A soft-clipping curve that keeps 1 at 1 whatever the drive.
float saturate(float x, float drive);

// A bubble: a decaying sine whose pitch rises as it would nearing the surface.
void addBubble(Samples& out, float start, float frequency, float tau, float amplitude);
// A sine that falls from one pitch to another while it dies away: the body of every impact.
void addThump(Samples& out, float start, float fromHz, float toHz, float sweepTau, float tau, float amplitude);
// A burst of band-limited noise with a sharp attack.
void addTick(Samples& out, float start, float frequency, float q, float tau, float amplitude, NoiseRandom& random);
// Struck-metal partials at the given ratios of a base frequency.
void addModes(Samples& out, float start, float baseHz, const float* ratios, const float* gains, const float* taus,
              int count);
} // namespace voiceKit
