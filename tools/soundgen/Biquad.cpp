/*
 * Computes two-pole filter coefficients from a frequency and q, then filters one sample per
 * process call. The set functions pass their raw terms through setNormalised, which leaves z1 and
 * z2 alone, so a sweep can retune between samples without losing the filter's history. The static
 * makers start from zero state.
 */
#include "Biquad.h"
#include "SoundList.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Keeps the filter stable when a sweep wanders out of the audible band.
double clampFrequency(float frequency)
{
    return std::clamp(static_cast<double>(frequency), 10.0, kSampleRate * 0.45);
}
} // namespace

// Dividing by a0 scales the output's own coefficient to 1, so process needs no division.
void Biquad::setNormalised(double nb0, double nb1, double nb2, double a0, double na1, double na2)
{
    b0 = static_cast<float>(nb0 / a0);
    b1 = static_cast<float>(nb1 / a0);
    b2 = static_cast<float>(nb2 / a0);
    a1 = static_cast<float>(na1 / a0);
    a2 = static_cast<float>(na2 / a0);
}

void Biquad::setLowpass(float frequency, float q)
{
    const double w = 2 * kPi * clampFrequency(frequency) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    // At 0 Hz the b terms and the a terms both sum to 2 - 2c, so a steady input settles at gain 1.
    setNormalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setHighpass(float frequency, float q)
{
    const double w = 2 * kPi * clampFrequency(frequency) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    setNormalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBandpass(float frequency, float q)
{
    const double w = 2 * kPi * clampFrequency(frequency) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    setNormalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x)
{
    // Transposed direct form II: two state values, good behaviour under coefficient changes.
    const float y = b0 * x + z1;
    // Reads the previous z2, so it must run before z2 is overwritten.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

Biquad Biquad::lowpass(float frequency, float q)
{
    Biquad filter;
    filter.setLowpass(frequency, q);
    return filter;
}

Biquad Biquad::highpass(float frequency, float q)
{
    Biquad filter;
    filter.setHighpass(frequency, q);
    return filter;
}

Biquad Biquad::bandpass(float frequency, float q)
{
    Biquad filter;
    filter.setBandpass(frequency, q);
    return filter;
}

void OnePole::setCutoff(float frequency)
{
    // The clamp caps this at 1 - exp(-0.9 pi), about 0.94, so value approaches its input without
    // overshooting.
    coefficient = static_cast<float>(1 - std::exp(-2 * kPi * clampFrequency(frequency) / kSampleRate));
}
