#pragma once
#include <algorithm>
#include <cmath>

// Amplitude and pitch shapes over time, all pure functions of the time in seconds.
namespace envelope {
constexpr float kPi = 3.14159265f;

// A linear rise over attack seconds, then an exponential fall with time constant tau.
inline float attackDecay(float t, float attack, float tau)
{
    if (t < 0)
    {
        return 0;
    }
    if (t < attack)
    {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

// A smooth hump from 0 at start to 1 in its middle and back to 0 at end.
inline float hump(float t, float start, float end)
{
    if (t <= start || t >= end)
    {
        return 0;
    }
    const float s = std::sin(kPi * (t - start) / (end - start));
    return s * s;
}

// A hump that rises to 1 at peak and falls back, with the two sides of different lengths.
inline float skewedHump(float t, float start, float peak, float end)
{
    if (t <= start || t >= end)
    {
        return 0;
    }
    const float u = t < peak ? (t - start) / (peak - start) : (end - t) / (end - peak);
    return 0.5f - 0.5f * std::cos(kPi * u);
}

// Exponential glide from one frequency to another as u runs from 0 to 1.
inline float glide(float from, float to, float u)
{
    return from * std::pow(to / from, std::clamp(u, 0.0f, 1.0f));
}

inline float decibels(float db)
{
    return std::pow(10.0f, db / 20.0f);
}
} // namespace envelope
