#pragma once
#include <iosfwd>

// The parameter block of a particle emitter, copied by value. Sizes are half edges in world units,
// times are physics steps, speeds world units per second, angles radians.
struct ParticleProperties
{
    float startSize = 0;
    // The z of the particles' vertices and the emitter's drawing depth.
    float depth = 0;
    int texture = -1;
    float lifetime = 0;
    float startColor[4] = {0, 0, 0, 0};
    // Steps before death during which colour and size move toward their end values.
    float fadeTime = 0;
    float endSize = 0;
    float endColor[4] = {0, 0, 0, 0};
    float speed = 0;
    // Added to the velocity once per step; z is always 0.
    float acceleration[3] = {0, 0, 0};
    float spinRange = 0;
    float spread = 0;
    // Particles per physics step; fractions accumulate.
    float rate = 0;
    // Non-zero: drawn with additive blending.
    int additive = 0;
};

// The 21 values of an emitter record after its type code; raises "file corrupted" on bad input.
ParticleProperties readParticleProperties(std::istream& in);
void saveParticleProperties(std::ostream& out, const ParticleProperties& properties);
