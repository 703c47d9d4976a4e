// Water: splashes, drips, bubbles, streams and the muffled world under the surface.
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

// Bubbles at random moments between start and end, each pitched between two frequencies.
void addBubbles(Samples& out, float start, float end, int bubbles, float lowHz, float highHz, float amplitude,
                NoiseRandom& random)
{
    for (int b = 0; b < bubbles; ++b)
    {
        const float at = random.between(start, end);
        voiceKit::addBubble(out, at, glide(lowHz, highHz, random.uniform()), random.between(0.015f, 0.05f),
                            amplitude * random.between(0.3f, 1.0f));
    }
}

// A muffled low voice, as a drowning body's would reach the ear.
void addDrowningMoan(Samples& out, const SoundRecipe& r, NoiseRandom& random)
{
    Oscillator throat, wobble;
    Biquad muffle = Biquad::lowpass(450, 1.5f);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float u = static_cast<float>(i) / out.size();
        const float frequency =
            glide(r.pitch, r.pitchEnd, u) * (1 + 0.05f * wobble.sine(4.5f)) * (1 + 0.01f * random.white());
        out[i] += 0.6f * envelope::skewedHump(u, 0.0f, 0.15f, 0.8f) * muffle.process(throat.saw(frequency));
    }
}
} // namespace

Samples gulp(const SoundRecipe& r, std::size_t count)
{
    // Swallowing water: a few rising bubbles over a throat's dull pulse, all heard through water.
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addThump(out, 0.02f, 140, 90, 0.05f, 0.06f, 0.7f);
    addBubbles(out, 0.0f, r.seconds * 0.6f, 4, r.pitch, r.pitchEnd, 0.8f, random);
    Biquad muffle = Biquad::lowpass(900 + 1500 * r.colour);
    for (float& s : out)
    {
        s = muffle.process(s);
    }
    return out;
}

Samples drownDeath(const SoundRecipe& r, std::size_t count)
{
    // The last breath escaping: a burst of bubbles that thins out over a fading moan.
    NoiseRandom random(r.seed);
    Samples out(count);
    addDrowningMoan(out, r, random);
    for (int b = 0; b < 40; ++b)
    {
        const float spread = random.uniform();
        voiceKit::addBubble(out, r.seconds * 0.8f * spread * spread, random.between(250, 900),
                            random.between(0.015f, 0.04f), random.between(0.3f, 0.9f) * (1 - 0.7f * spread));
    }
    Biquad muffle = Biquad::lowpass(1200 + 1000 * r.colour);
    for (float& s : out)
    {
        s = muffle.process(s);
    }
    sampleTools::addReverb(out, 0.5f, 0.8f, 0.5f);
    return out;
}

Samples splash(const SoundRecipe& r, std::size_t count)
{
    // Something falling in: the slap of the surface, a hollow plop and the bubbles it drags down.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad spray;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        spray.setBandpass(glide(r.pitchEnd * 3, r.pitch, std::min(1.0f, t / 0.2f)), 0.8f);
        out[i] = spray.process(random.white()) * envelope::attackDecay(t, 0.003f, 0.07f) * (0.6f + r.colour);
    }
    voiceKit::addThump(out, 0.01f, 160, 70, 0.03f, 0.05f, 0.7f);
    addBubbles(out, 0.04f, r.seconds * 0.6f, 6, r.pitch, r.pitchEnd, 0.5f, random);
    for (int d = 0; d < 6; ++d)
    {
        voiceKit::addBubble(out, random.between(0.05f, r.seconds * 0.7f), random.between(1500, 3200), 0.008f, 0.2f);
    }
    return out;
}

Samples drip(const SoundRecipe& r, std::size_t count)
{
    // Coming out of water: a pouring swish, then drops falling back.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad pour;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        pour.setBandpass(glide(500, 2500 * (0.5f + r.colour), std::min(1.0f, t / 0.25f)), 1.0f);
        out[i] = 0.8f * pour.process(random.white()) * envelope::hump(t, 0.0f, 0.3f);
    }
    for (int d = 0; d < 5; ++d)
    {
        voiceKit::addBubble(out, random.between(0.08f, r.seconds * 0.8f), glide(r.pitch, r.pitchEnd, random.uniform()),
                            random.between(0.01f, 0.025f), random.between(0.3f, 0.7f));
    }
    return out;
}

Samples underwater(const SoundRecipe& r, std::size_t count)
{
    // Being under the surface: a deep pressure rumble that swells and now and then a bubble.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad depth = Biquad::lowpass(r.pitch * (0.6f + r.colour), 1.1f);
    Oscillator hum;
    const float humHz = sampleTools::loopFrequency(48, r.seconds);
    const float swellHz = sampleTools::loopFrequency(0.7f, r.seconds);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float swell = 0.7f + 0.3f * std::sin(2 * kPi * swellHz * t);
        out[i] = swell * (2.5f * depth.process(random.white()) + 0.08f * hum.sine(humHz));
    }
    addBubbles(out, 0.0f, timeOf(count), 8, 180, 600, 0.15f, random);
    Biquad muffle = Biquad::lowpass(700);
    for (float& s : out)
    {
        s = muffle.process(s);
    }
    return out;
}

Samples bubbling(const SoundRecipe& r, std::size_t count)
{
    // Water boiling up: a steady stream of bubbles over a soft wash.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad wash = Biquad::lowpass(600 + 800 * r.colour);
    for (std::size_t i = 0; i < count; ++i)
    {
        out[i] = 0.15f * wash.process(random.white());
    }
    const float total = timeOf(count);
    addBubbles(out, 0.0f, total, static_cast<int>(28 * total), r.pitch, r.pitchEnd, 0.6f, random);
    return out;
}

Samples waterfall(const SoundRecipe& r, std::size_t count)
{
    // Falling water: a broad steady roar, a hiss of spray and a shimmer that repeats each loop.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad roar = Biquad::lowpass(r.pitch, 0.7f);
    Biquad spray = Biquad::bandpass(2500 + 2000 * r.colour, 0.7f);
    Biquad rumble = Biquad::lowpass(120);
    const float shimmerHz = sampleTools::loopFrequency(3, r.seconds);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float shimmer = 1 + 0.1f * std::sin(2 * kPi * shimmerHz * t);
        const float noise = random.white();
        out[i] = roar.process(noise) + 0.3f * shimmer * spray.process(noise) + 1.5f * rumble.process(random.white());
    }
    addBubbles(out, 0.0f, timeOf(count), static_cast<int>(20 * timeOf(count)), 900, 2500, 0.1f, random);
    return out;
}
} // namespace voices
