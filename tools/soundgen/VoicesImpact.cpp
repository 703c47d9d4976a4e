// Things that hit, roll, break, click and buzz.
#include "Envelope.h"
#include "Oscillator.h"
#include "VoiceKit.h"
#include "Voices.h"
#include <cmath>

using envelope::glide;
using sampleTools::timeOf;

namespace voices {
namespace {
// Each voice renders one sound as a buffer of count samples, shaped by the recipe's pitch,
// pitchEnd, colour and, in some voices, seconds. Some voices only mix short layers into the
// buffer, while others compute it sample by sample and then add layers on top. Where a voice uses
// them, saturation follows the layers and reverb comes last. Randomness comes from one generator
// seeded by the recipe and shared by a voice's layers, so adding, removing or reordering a draw
// changes every random value after it.
constexpr float kPi = 3.14159265f;

// Noise through a lowpass, dying away from a sharp attack: the dirt and wood of an impact.
void addImpactNoise(Samples& out, float start, float cutoff, float tau, float amplitude, NoiseRandom& random)
{
    // One filter runs through the whole burst, so its state carries from sample to sample and the
    // noise stays dark without seams.
    Biquad body = Biquad::lowpass(cutoff, 0.8f);
    const std::size_t first = sampleTools::sampleCount(start);
    // A start at or past the end of the buffer skips the loop and leaves the generator untouched.
    for (std::size_t i = first; i < out.size(); ++i)
    {
        // The envelope is timed from the burst's own first sample, not from the start of the
        // buffer, so a delayed burst keeps its attack. The result is added, which keeps the layers
        // already mixed in.
        out[i] += amplitude * envelope::attackDecay(timeOf(i - first), 0.002f, tau) * body.process(random.white());
    }
}

// Small grains of debris scattered after an impact, thinning out as they fall.
void addDebris(Samples& out, float start, float length, int grains, float brightness, NoiseRandom& random)
{
    for (int g = 0; g < grains; ++g)
    {
        // One draw sets both time and loudness, so late grains are also the quiet ones. Squaring
        // it crowds the grains toward the start: with start 0.04 and length 0.6, a spread of 0.5
        // lands at 0.19 s rather than at the midpoint, 0.34 s.
        const float spread = random.uniform();
        const float at = start + length * spread * spread;
        voiceKit::addTick(out, at, random.between(600, 1200 + 3000 * brightness), 4, random.between(0.004f, 0.015f),
                          random.between(0.1f, 0.4f) * (1 - spread), random);
    }
}

// Shapes the finished mix in place, so layers that overlap are driven harder together than they
// would be apart. Layers added after this call stay unshaped.
void saturateAll(Samples& out, float gain, float drive)
{
    for (float& s : out)
    {
        s = voiceKit::saturate(s * gain, drive);
    }
}
} // namespace

Samples click(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addTick(out, 0, r.pitch * 2, 1.0f, 0.003f, 0.6f * r.colour, random);
    voiceKit::addThump(out, 0, r.pitch, r.pitchEnd, 0.004f, 0.006f, 0.8f);
    // A second, lower and weaker knock 14 ms after the first. It starts at 0.7 of pitchEnd, below
    // where the first one finishes its fall.
    voiceKit::addThump(out, 0.014f, r.pitchEnd * 0.7f, r.pitchEnd * 0.6f, 0.004f, 0.005f, 0.35f);
    return out;
}

Samples thud(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    // This thump and the next are a pair: the second doubles both the starting and the final
    // pitch, 3.6 against 1.8 and twice pitchEnd. Change them together or the upper one stops being
    // an octave.
    voiceKit::addThump(out, 0, r.pitch * 1.8f, r.pitchEnd, 0.04f, 0.09f, 1.0f);
    // The octave above carries the blow on speakers too small for the boom itself.
    voiceKit::addThump(out, 0, r.pitch * 3.6f, r.pitchEnd * 2, 0.02f, 0.04f, 0.4f);
    addImpactNoise(out, 0, 200 + 900 * r.colour, 0.03f, 7.0f, random);
    saturateAll(out, 1.5f, 1.2f);
    return out;
}

Samples roll(const SoundRecipe& r, std::size_t count)
{
    // A rolling rumble whose bumps come from a few slow waves that repeat once per loop.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad rumble = Biquad::lowpass(r.pitch, 1.2f);
    Biquad grit = Biquad::bandpass(800 + 800 * r.colour, 2);
    const float bumpA = sampleTools::loopFrequency(7, r.seconds);
    const float bumpB = sampleTools::loopFrequency(11.5f, r.seconds);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        // The two waves swing by 0.25 and 0.15 around 0.6, so the level stays between 0.2 and 1.0
        // and never turns negative. The offset of 1 radian keeps both waves from starting at zero
        // together.
        const float bumps = 0.6f + 0.25f * std::sin(2 * kPi * bumpA * t) + 0.15f * std::sin(2 * kPi * bumpB * t + 1);
        // About two samples in a thousand get a spike. The second draw happens only on a hit, so
        // changing the 0.002 threshold also shifts the rest of the noise sequence.
        const float crackle = random.uniform() < 0.002f ? random.white() * 8 : 0;
        // The spikes go only into the bandpass, which turns each one into a short ring instead of
        // a bare one-sample click.
        out[i] = bumps * (rumble.process(random.white()) * 5 + 0.15f * grit.process(random.white() + crackle));
    }
    return out;
}

Samples pick(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addTick(out, 0, 1200 + 1500 * r.colour, 1.2f, 0.018f, 3.0f, random);
    // Enters 5 ms after the tick and far weaker, so the strike is heard first and the body only
    // supports it.
    voiceKit::addThump(out, 0.005f, r.pitch, r.pitchEnd, 0.03f, 0.03f, 0.25f);
    return out;
}

Samples put(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addThump(out, 0, r.pitch, r.pitchEnd, 0.02f, 0.04f, 0.8f);
    // Colour opens the lowpass from 600 Hz at 0 to 1800 Hz at 1, so it brightens the contact noise
    // without touching the thump's pitch.
    addImpactNoise(out, 0, 600 + 1200 * r.colour, 0.025f, 4.0f, random);
    voiceKit::addTick(out, 0.002f, 2500, 2, 0.004f, 0.2f, random);
    return out;
}

Samples switchClick(const SoundRecipe& r, std::size_t count)
{
    // A mechanical switch: the lever's snap and, a moment later, its smaller settle.
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addTick(out, 0, r.pitch, 3, 0.004f, 1.0f, random);
    voiceKit::addThump(out, 0, r.pitch * 0.5f, r.pitch * 0.45f, 0.01f, 0.006f, 0.5f * r.colour);
    // The settle is a tick and a thump that must share the 22 ms start to be heard as one event.
    // Its thump uses fixed pitches, so the recipe moves only the tick here.
    voiceKit::addTick(out, 0.022f, r.pitchEnd, 4, 0.005f, 0.5f, random);
    voiceKit::addThump(out, 0.022f, 180, 120, 0.01f, 0.012f, 0.3f);
    return out;
}

Samples kick(const SoundRecipe& r, std::size_t count)
{
    // A cinematic hit: a deep falling boom and a burst of dark noise in a large room.
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addThump(out, 0, r.pitch * 3, r.pitchEnd, 0.05f, 0.35f, 1.0f);
    // The octave above carries the blow on speakers too small for the boom itself.
    voiceKit::addThump(out, 0, r.pitch * 6, r.pitchEnd * 2, 0.05f, 0.15f, 0.4f);
    addImpactNoise(out, 0, 300 + 2000 * r.colour, 0.06f, 4.0f, random);
    saturateAll(out, 1.6f, 1.5f);
    // The reverb has to follow saturation: the other way round, the room's tail would be distorted
    // along with the hit.
    sampleTools::addReverb(out, 0.8f, 0.5f, 0.9f);
    return out;
}

Samples clunk(const SoundRecipe& r, std::size_t count)
{
    // Heavy metal parts meeting: inharmonic ringing over a dull knock.
    constexpr float kRatios[] = {1.0f, 1.48f, 2.31f, 3.17f, 4.62f, 6.1f};
    // The three tables are read in parallel and must keep as many entries as the count passed to
    // addModes. Higher partials get both a lower gain and a shorter decay, so the ring darkens as
    // it fades.
    constexpr float kGains[] = {1.0f, 0.7f, 0.55f, 0.4f, 0.25f, 0.15f};
    constexpr float kTaus[] = {0.16f, 0.12f, 0.09f, 0.07f, 0.05f, 0.04f};
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addModes(out, 0, r.pitch * 2, kRatios, kGains, kTaus, 6);
    voiceKit::addThump(out, 0, r.pitch, r.pitchEnd * 0.6f, 0.03f, 0.08f, 1.5f);
    addImpactNoise(out, 0, 1500 + 3000 * r.colour, 0.012f, 1.0f, random);
    sampleTools::addReverb(out, 0.4f, 0.4f, 0.5f);
    return out;
}

Samples stomp(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addThump(out, 0, r.pitch * 2.2f, r.pitchEnd, 0.06f, 0.3f, 1.0f);
    addImpactNoise(out, 0, 250 + 900 * r.colour, 0.05f, 5.0f, random);
    // Up to 25 grains fall between 0.04 and 0.64 s. They are added before saturation, so they are
    // driven together with the boom.
    addDebris(out, 0.04f, 0.6f, 25, r.colour, random);
    saturateAll(out, 1.8f, 1.6f);
    sampleTools::addReverb(out, 0.75f, 0.6f, 0.8f);
    return out;
}

Samples slam(const SoundRecipe& r, std::size_t count)
{
    // A heavy gate falling shut: the blow, a smaller rebound and its iron rattle.
    constexpr float kRatios[] = {3.1f, 4.7f, 6.3f, 8.9f};
    constexpr float kGains[] = {0.5f, 0.4f, 0.3f, 0.2f};
    constexpr float kTaus[] = {0.25f, 0.18f, 0.14f, 0.1f};
    constexpr float kReboundSeconds = 0.13f;
    NoiseRandom random(r.seed);
    Samples out(count);
    voiceKit::addThump(out, 0, r.pitch * 2, r.pitchEnd, 0.05f, 0.15f, 1.0f);
    addImpactNoise(out, 0, 400 + 2000 * r.colour, 0.04f, 4.0f, random);
    voiceKit::addModes(out, 0, r.pitch, kRatios, kGains, kTaus, 4);
    voiceKit::addThump(out, kReboundSeconds, r.pitch * 1.5f, r.pitchEnd, 0.04f, 0.08f, 0.4f);
    // The rebound rings 2% sharp over the first ring, so the two beat instead of simply adding up.
    // At a pitch of 100 the lowest partials are 310 and 316.2 Hz, about six beats a second. The
    // gains are the same as in the first ring; only the rebound's thump is weaker.
    voiceKit::addModes(out, kReboundSeconds, r.pitch * 1.02f, kRatios, kGains, kTaus, 4);
    saturateAll(out, 1.4f, 1.3f);
    sampleTools::addReverb(out, 0.8f, 0.5f, 0.8f);
    return out;
}

Samples explosion(const SoundRecipe& r, std::size_t count)
{
    // A sharp crack, a roar whose brightness dies away, a sub-bass boom and falling debris.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad roar;
    OnePole crackFilter;
    crackFilter.setCutoff(6000);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        // The cutoff is recomputed every sample. With colour 1 it starts at 3650 Hz, is near 1440
        // Hz after 0.35 s and settles toward 150 Hz.
        roar.setLowpass(150 + 3500 * r.colour * std::exp(-t / 0.35f), 0.7f);
        const float noise = random.white();
        const float crack = crackFilter.process(noise) * envelope::attackDecay(t, 0.001f, 0.02f);
        // Crack and roar filter the same noise draw, so they start as one event. This line
        // overwrites the sample, so the thump and debris have to be added after the loop.
        out[i] = crack + 6 * roar.process(noise) * envelope::attackDecay(t, 0.006f, 0.55f);
    }
    voiceKit::addThump(out, 0, r.pitch * 2, r.pitchEnd, 0.1f, 0.6f, 0.6f);
    addDebris(out, 0.15f, 1.6f, 60, r.colour, random);
    saturateAll(out, 1.5f, 2.0f);
    sampleTools::addReverb(out, 0.85f, 0.6f, 0.7f);
    return out;
}

Samples quake(const SoundRecipe& r, std::size_t count)
{
    // Ground rumbling for seconds: dark noise and a wavering sub tone, swelling irregularly.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad ground = Biquad::lowpass(90 + 150 * r.colour, 1.0f);
    Biquad rocks = Biquad::bandpass(600, 2);
    Oscillator sub, wave1, wave2, wave3;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        // The waves repeat together only every 10 s, which hides the pattern. Their swings total
        // 0.45, so surge stays between 0.15 and 1.05.
        const float surge = 0.6f + 0.2f * wave1.sine(0.7f) + 0.15f * wave2.sine(1.3f) + 0.1f * wave3.sine(2.9f);
        // Fades in over 1 s and out over the last 1.5 s: a 4 s recipe is at full level from 1 to
        // 2.5 s and at half by 3.25 s. In recipes under 2.5 s the two fades overlap and multiply.
        const float level = std::min(1.0f, t / 1.0f) * std::min(1.0f, (r.seconds - t) / 1.5f);
        const float rumble =
            8 * ground.process(random.white()) + 0.3f * sub.sine(glide(r.pitch, r.pitchEnd, t / r.seconds));
        const float grit = random.uniform() < 0.001f ? random.white() * 6 : 0;
        // The level goes below zero once t passes r.seconds; the clamp gives silence there instead
        // of an inverted, growing rumble.
        out[i] = std::max(0.0f, level) * surge * (rumble + 0.1f * rocks.process(grit));
    }
    saturateAll(out, 1.3f, 1.3f);
    return out;
}

Samples pebbles(const SoundRecipe& r, std::size_t count)
{
    // Stones trickling down: a cascade of hard little clicks, dense at first, then sparse.
    NoiseRandom random(r.seed);
    Samples out(count);
    // Starts are kept within the first 85% of the sound, leaving room for the last stones to ring
    // out.
    const float length = r.seconds * 0.85f;
    for (int p = 0; p < 24; ++p)
    {
        const float spread = random.uniform();
        const float at = length * spread * spread;
        const float frequency = glide(r.pitch, r.pitchEnd, spread) * random.between(0.7f, 1.3f);
        // Loudness falls with the same spread that sets time and pitch. Using 1.1 rather than 1
        // leaves the last stones a little level instead of fading them to nothing.
        voiceKit::addTick(out, at, frequency, 5, random.between(0.003f, 0.012f),
                          random.between(0.4f, 1.0f) * (1.1f - spread), random);
    }
    voiceKit::addTick(out, 0, 400, 1, 0.05f, 0.3f, random);
    sampleTools::addReverb(out, 0.5f, 0.5f, 0.5f);
    return out;
}

Samples squeak(const SoundRecipe& r, std::size_t count)
{
    // Something giving under weight: a nasal, shaky whine.
    NoiseRandom random(r.seed);
    Samples out(count);
    Oscillator wave, shake, rough;
    Biquad nose = Biquad::bandpass(2200 + 1500 * r.colour, 1.5f);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        const float frequency = glide(r.pitch, r.pitchEnd, u) * (1 + 0.015f * shake.sine(25));
        // The roughness frequency is redrawn for each sample between 60 and 100 Hz, which makes
        // the wobble ragged. The factor itself stays between 0.4 and 1.0.
        const float stick = 0.7f + 0.3f * rough.sine(60 + 40 * random.uniform());
        // Saturating the sine creates overtones; without them the nasal bandpass would have little
        // to pick out above a low pitch.
        const float tone = voiceKit::saturate(wave.sine(frequency) * 2, 2.5f);
        out[i] = envelope::skewedHump(u, 0.0f, 0.2f, 1.0f) * stick * (0.6f * tone + nose.process(tone));
    }
    return out;
}

Samples creak(const SoundRecipe& r, std::size_t count)
{
    // Wood under strain: stick-slip pulses whose rate drifts, ringing the planks' resonances.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad woods[] = {Biquad::bandpass(420, 8), Biquad::bandpass(950, 9), Biquad::bandpass(1750 + 1000 * r.colour, 10)};
    constexpr float kWoodGains[] = {1.0f, 0.7f, 0.4f};
    OnePole drift;
    drift.setCutoff(2);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        const float rate = glide(r.pitch, r.pitchEnd, u) * (1 + 3 * drift.process(random.white()));
        // Phase counts cycles, so a steady rate of 40 gives a pulse every 25 ms.
        phase += rate / kSampleRate;
        float excitation = 0;
        if (phase >= 1)
        {
            // Keeping the fraction instead of resetting to zero carries the overshoot into the
            // next cycle, so the pulses hold their average rate.
            phase -= std::floor(phase);
            excitation = random.between(0.5f, 1.0f);
        }
        float body = 0;
        for (int w = 0; w < 3; ++w)
        {
            // The filters must run on every sample, including the silent ones between pulses,
            // because that is when the wood rings.
            body += kWoodGains[w] * woods[w].process(excitation);
        }
        out[i] = envelope::skewedHump(u, 0.0f, 0.35f, 1.0f) * body;
    }
    sampleTools::addReverb(out, 0.4f, 0.5f, 0.4f);
    return out;
}

Samples buzz(const SoundRecipe& r, std::size_t count)
{
    // Faulty electrics: mains hum chopped on and off at random, with sparks crackling through.
    NoiseRandom random(r.seed);
    Samples out(count);
    Oscillator mains, harmonic;
    Biquad tone = Biquad::lowpass(800 + 3000 * r.colour, 1.0f);
    Biquad sparks = Biquad::highpass(2500);
    OnePole gateSmooth;
    gateSmooth.setCutoff(400);
    float gate = 1;
    std::size_t nextFlip = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i >= nextFlip)
        {
            // Each stretch lasts 10 to 50 ms and is drawn afresh, so neighbouring stretches can
            // come out the same. The low state is 0.15, which leaves the hum faintly present.
            gate = random.uniform() < 0.7f ? 1.0f : 0.15f;
            nextFlip = i + sampleTools::sampleCount(random.between(0.01f, 0.05f));
        }
        const float t = timeOf(i);
        const float spark = random.uniform() < 0.002f ? random.white() * 6 : 0;
        const float source = mains.saw(r.pitch) + 0.6f * harmonic.pulse(r.pitch * 2, 0.3f);
        const float level = std::min(1.0f, t / 0.008f);
        const float hum = voiceKit::saturate(tone.process(source) * 2, 3.0f);
        // Smoothing the gate turns its jumps into short slopes that do not click. The sparks are
        // added outside the gate, so they crackle on even while the hum is cut.
        out[i] = level * (gateSmooth.process(gate) * hum + 0.08f * sparks.process(spark));
    }
    return out;
}

Samples powerDown(const SoundRecipe& r, std::size_t count)
{
    // Power failing: a zap, then a hum that sinks in pitch and brightness until it is gone.
    NoiseRandom random(r.seed);
    Samples out(count);
    Oscillator hum, harmonic;
    Biquad tone;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        const float frequency = glide(r.pitch, r.pitchEnd, u);
        // The squared fall dulls the hum faster than it fades: halfway through with colour 1 the
        // cutoff is down from 3200 to 950 Hz, while the level is still about 0.44.
        tone.setLowpass(200 + 3000 * r.colour * (1 - u) * (1 - u), 1.2f);
        const float source = hum.saw(frequency) + 0.5f * harmonic.saw(frequency * 1.5f);
        out[i] = std::pow(1 - u, 1.2f) * tone.process(source);
    }
    // The zap is added after the loop, which assigns its samples and would otherwise erase it.
    voiceKit::addTick(out, 0, 3000, 0.8f, 0.03f, 1.5f, random);
    return out;
}
} // namespace voices
