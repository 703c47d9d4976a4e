// Pitched sounds: puzzle tones, the tip bell, passing whooshes and the mood stings and loops.
#include "Envelope.h"
#include "Oscillator.h"
#include "VoiceKit.h"
#include "Voices.h"
#include <cmath>

using envelope::glide;
using sampleTools::timeOf;

namespace voices {
namespace {
constexpr float kPi = 3.14159265f;

// Dissonant chords for the anxiety swells, as ratios to the root: seconds, tritones, sevenths.
constexpr float kClusters[][4] = {
    {1.0f, 1.0595f, 1.4142f, 2.1189f}, {1.0f, 1.1892f, 1.4142f, 1.8877f}, {1.0f, 1.0595f, 1.4983f, 2.0f},
    {1.0f, 1.1225f, 1.3348f, 1.4142f}, {1.0f, 1.4142f, 1.9999f, 2.8284f},
};
constexpr int kClusterCount = sizeof(kClusters) / sizeof(kClusters[0]);

// A minor chord with its ninth, for the mystery pads.
constexpr float kMysteryChord[] = {1.0f, 1.1892f, 1.4983f, 2.0f, 2.2449f, 2.9966f};
constexpr float kMysteryGains[] = {1.0f, 0.6f, 0.7f, 0.45f, 0.3f, 0.2f};

void addBellNote(Samples& out, float start, float frequency, float length, float amplitude)
{
    constexpr float kRatios[] = {1.0f, 2.0f, 2.76f, 4.07f, 5.43f};
    constexpr float kGains[] = {1.0f, 0.45f, 0.55f, 0.25f, 0.18f};
    float taus[5];
    float gains[5];
    for (int k = 0; k < 5; ++k)
    {
        taus[k] = length * 0.45f / (1 + 0.8f * k);
        gains[k] = kGains[k] * amplitude;
    }
    voiceKit::addModes(out, start, frequency, kRatios, gains, taus, 5);
}
} // namespace

Samples tone(const SoundRecipe& r, std::size_t count)
{
    // A soft mallet note: a few harmonics on two slightly detuned voices, in a small hall.
    Samples out(count);
    Oscillator partials[6];
    constexpr float kHarmonics[] = {1, 2, 3};
    constexpr float kHarmonicGains[] = {1.0f, 0.35f, 0.12f};
    constexpr float kDetune[] = {0.9985f, 1.0015f};
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        float sum = 0;
        for (int h = 0; h < 3; ++h)
        {
            for (int d = 0; d < 2; ++d)
            {
                const float decay = std::exp(-t * (1.5f + h) / (r.seconds * 0.5f));
                sum += kHarmonicGains[h] * decay * partials[h * 2 + d].sine(r.pitch * kHarmonics[h] * kDetune[d]);
            }
        }
        out[i] = std::min(1.0f, t / 0.01f) * sum;
    }
    sampleTools::addReverb(out, 0.6f, 0.5f, 0.6f * r.colour);
    return out;
}

Samples bell(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    addBellNote(out, 0, r.pitch, r.seconds, 1.0f);
    addBellNote(out, 0, r.pitch * 1.003f, r.seconds, 0.3f);
    voiceKit::addTick(out, 0, 6000, 1, 0.002f, 0.3f * r.colour, random);
    sampleTools::addReverb(out, 0.5f, 0.4f, 0.4f);
    return out;
}

Samples whoosh(const SoundRecipe& r, std::size_t count)
{
    // Something passing close by: air whose pitch follows it, loudest as it goes past.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad air, body = Biquad::lowpass(250);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        air.setBandpass(glide(r.pitch, r.pitchEnd, u), 1.5f + r.colour);
        const float noise = random.white();
        out[i] = envelope::skewedHump(u, 0.0f, 0.55f, 1.0f) * (air.process(noise) + 0.8f * body.process(noise));
    }
    return out;
}

Samples anxiety(const SoundRecipe& r, std::size_t count)
{
    // An unsettling swell: a dissonant cluster that drifts out of tune, trembles faster and
    // brightens as it grows, then breaks off.
    NoiseRandom random(r.seed);
    const float* cluster = kClusters[r.seed % kClusterCount];
    const float peakAt = random.between(0.7f, 0.88f);
    Samples out(count);
    Oscillator choir[8], tremolo;
    Biquad colour, wind;
    float detune[8];
    for (float& d : detune)
    {
        d = random.between(0.994f, 1.006f);
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        const float swell = u < peakAt ? std::pow(u / peakAt, 2.0f) : envelope::hump(u, peakAt * 2 - 1, 1.0f);
        const float root = glide(r.pitch, r.pitchEnd, u);
        float sum = 0;
        for (int v = 0; v < 8; ++v)
        {
            sum += choir[v].saw(root * cluster[v / 2] * detune[v]) * (v < 2 ? 1.0f : 0.7f);
        }
        colour.setLowpass(250 + 3000 * r.colour * swell, 1.5f);
        wind.setBandpass(600 + 2500 * swell, 2);
        const float tremble = 1 - 0.35f * swell * (0.5f + 0.5f * tremolo.sine(3 + 7 * u));
        out[i] = swell * tremble * (colour.process(sum) * 0.3f + 0.4f * wind.process(random.white()));
    }
    sampleTools::addReverb(out, 0.8f, 0.5f, 0.8f);
    return out;
}

Samples mystery(const SoundRecipe& r, std::size_t count)
{
    // A discovery: a slow shimmering chord with three distant bell notes over it.
    NoiseRandom random(r.seed);
    Samples out(count);
    Oscillator pad[12], vibrato;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        const float shake = 1 + 0.004f * vibrato.sine(5);
        float sum = 0;
        for (int k = 0; k < 6; ++k)
        {
            const float f = r.pitch * 0.5f * kMysteryChord[k] * shake;
            sum += kMysteryGains[k] * (pad[k * 2].sine(f * 0.998f) + pad[k * 2 + 1].sine(f * 1.002f));
        }
        out[i] = 0.3f * envelope::skewedHump(u, 0.0f, 0.2f, 1.0f) * sum;
    }
    constexpr float kBellSteps[] = {2.0f, 2.9966f, 2.2449f};
    for (int b = 0; b < 3; ++b)
    {
        addBellNote(out, 0.3f + 0.55f * b + random.between(0.0f, 0.1f), r.pitch * kBellSteps[b], 2.0f, 0.5f * r.colour);
    }
    sampleTools::addReverb(out, 0.85f, 0.5f, 1.0f);
    return out;
}

Samples mysteryLoop(const SoundRecipe& r, std::size_t count)
{
    // A suspended pad that repeats exactly once per loop: every pitch, beat and swell is a
    // whole number of cycles of the loop, and only the room reverberates across the seam.
    NoiseRandom random(r.seed);
    Samples out(count);
    Oscillator pad[12], swell[6], shimmer, shimmerBeat;
    float frequency[12], swellHz[6];
    for (int k = 0; k < 6; ++k)
    {
        const float f = r.pitch * kMysteryChord[k];
        frequency[k * 2] = sampleTools::loopFrequency(f, r.seconds);
        frequency[k * 2 + 1] = frequency[k * 2] + (k + 1) / r.seconds;
        swellHz[k] = (1 + (k + static_cast<int>(random.uniform() * 3)) % 3) / r.seconds;
    }
    const float shimmerHz = sampleTools::loopFrequency(r.pitch * 6, r.seconds);
    const float shimmerBeatHz = sampleTools::loopFrequency(1.5f, r.seconds);
    for (std::size_t i = 0; i < count; ++i)
    {
        float sum = 0;
        for (int k = 0; k < 6; ++k)
        {
            const float level = kMysteryGains[k] * (0.6f + 0.4f * swell[k].sine(swellHz[k]));
            sum += level * (pad[k * 2].sine(frequency[k * 2]) + pad[k * 2 + 1].sine(frequency[k * 2 + 1]));
        }
        const float glint =
            r.colour * 0.15f * (0.5f + 0.5f * shimmerBeat.sine(shimmerBeatHz)) * shimmer.sine(shimmerHz);
        out[i] = 0.25f * sum + glint;
    }
    sampleTools::addReverb(out, 0.8f, 0.5f, 0.8f);
    return out;
}
} // namespace voices
