#pragma once
#include "SoundList.h"
#include <cmath>

// A phase accumulator: the frequency may change every sample without a jump in the wave.
class Oscillator
{
public:
    explicit Oscillator(double startPhase = 0) : phase(startPhase) {}

    // The next sample of a wave at the given frequency in Hz. Single precision is plenty for a
    // phase kept within one cycle, and much faster.
    float sine(float frequency) { return std::sin(static_cast<float>(kTwoPi * advance(frequency))); }
    float saw(float frequency) { return static_cast<float>(2 * advance(frequency) - 1); }
    float pulse(float frequency, float width) { return advance(frequency) < width ? 1.0f : -1.0f; }

private:
    static constexpr double kTwoPi = 6.283185307179586;

    // Returns the phase (0..1) this sample is drawn at, then moves on by one sample.
    double advance(float frequency)
    {
        const double current = phase;
        phase += static_cast<double>(frequency) / kSampleRate;
        phase -= std::floor(phase);
        return current;
    }

    double phase;
};
