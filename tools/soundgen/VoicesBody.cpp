// Creatures and people: heartbeats, breaths, voices and bites.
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

// A buzzing vocal source: a sawtooth whose pitch wanders a little, as a throat's does.
struct Throat
{
    Oscillator wave;
    OnePole wander;
    // A fraction of the frequency: with 0.05, a smoothed noise value of 1 raises the pitch by 5
    // percent.
    float jitter;

    // The low cutoff slows white noise down to a gradual drift; unfiltered, the pitch would jump
    // at every sample.
    explicit Throat(float jitterAmount) : jitter(jitterAmount) { wander.setCutoff(6); }

    // Call it once per output sample. Each call draws a random value, so an extra one would also
    // change everything drawn later from the same generator.
    float next(float frequency, NoiseRandom& random)
    {
        const float drift = wander.process(random.white()) * jitter;
        return wave.saw(frequency * (1 + drift));
    }
};

// One beat of the heart: a low sine that drops quickly into its resting pitch.
float beat(float t, float restHz, float tau, float amplitude)
{
    // The second beat is asked for with t - kDubDelay, which is negative until it is due. Without
    // this test the exponential below would grow to about e^9 at the start of each period.
    if (t < 0)
    {
        return 0;
    }
    constexpr float kSweepTau = 0.03f;
    constexpr float kStartRatio = 1.8f;
    // The running sum of a frequency that starts at 1.8 times restHz and settles with kSweepTau.
    // At 50 Hz it starts at 90 Hz and the sweep adds 1.2 cycles in total. Having the phase as a
    // formula of t lets the beat restart exactly in each period without an oscillator to reset.
    const float phase = restHz * t + (kStartRatio - 1) * restHz * kSweepTau * (1 - std::exp(-t / kSweepTau));
    return amplitude * envelope::attackDecay(t, 0.006f, tau) * std::sin(2 * kPi * phase);
}
} // namespace

// Adds two beats per period, the second lower in level, to short bursts of low noise that give
// each its knock. The tone filter and the clipper then work on the sum, so both parts are coloured
// together.
Samples heartbeat(const SoundRecipe& r, std::size_t count)
{
    // The beats follow the time within one period, so every pass of the loop beats alike.
    constexpr float kDubDelay = 0.28f;
    Samples out(count);
    NoiseRandom random(r.seed);
    Biquad thump = Biquad::lowpass(90 + 200 * r.colour);
    Biquad tone = Biquad::lowpass(180 + 500 * r.colour);
    for (std::size_t i = 0; i < count; ++i)
    {
        // With r.seconds at 1, the sample at 1.28 seconds gets t = 0.28, the start of the second
        // beat. A period shorter than kDubDelay would never reach that beat.
        const float t = std::fmod(timeOf(i), r.seconds);
        const float body = beat(t, r.pitch, 0.07f, 1.0f) + beat(t - kDubDelay, r.pitchEnd * 1.3f, 0.05f, 0.7f);
        const float knock =
            thump.process(random.white()) *
            (envelope::attackDecay(t, 0.004f, 0.02f) + 0.6f * envelope::attackDecay(t - kDubDelay, 0.004f, 0.015f));
        out[i] = voiceKit::saturate(tone.process(body + 5 * knock), 1.5f);
    }
    return out;
}

// Filters one noise source through two moving bands, the throat at 2.3 times the mouth's centre,
// and shapes it with two humps that do not overlap.
Samples breath(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    // An inhale then a longer exhale; where the two meet changes from breath to breath.
    const float split = random.between(0.35f, 0.5f);
    const float inhaleLevel = random.between(0.4f, 0.7f);
    Samples out(count);
    Biquad mouth, throat;
    Biquad floor = Biquad::highpass(250);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        // With a split of 0.4 the inhale peaks at 0.28 and ends at 0.4; the exhale starts at 0.43
        // and peaks at 0.58, leaving a short silence between them.
        const float inhale = envelope::skewedHump(u, 0.0f, split * 0.7f, split);
        const float exhale = envelope::skewedHump(u, split + 0.03f, split + 0.18f, 1.0f);
        const float centre = u < split ? glide(r.pitch, r.pitchEnd, u / split) : glide(r.pitchEnd, r.pitch, u);
        mouth.setBandpass(centre, 1.4f);
        throat.setBandpass(centre * 2.3f, 2.0f);
        const float noise = floor.process(random.white());
        const float air = mouth.process(noise) + r.colour * 0.5f * throat.process(noise);
        out[i] = air * (inhaleLevel * inhale + exhale);
    }
    return out;
}

// Mixes two noise bands with a faint sung vowel. The inhale fills the first 40 percent of
// r.seconds, the pause lasts until 50 percent, and the exhale peaks at half the inhale's weight.
Samples gasp(const SoundRecipe& r, std::size_t count)
{
    // The breath taken on surfacing: a sharp rising inhale, a pause and a tired exhale.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad mouth, throat;
    Throat voice(0.02f);
    voiceKit::Formants vowel;
    vowel.set(700, 1250, 2600, 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        const float inhale = envelope::skewedHump(u, 0.0f, 0.08f, 0.4f);
        const float exhale = envelope::skewedHump(u, 0.5f, 0.6f, 1.0f) * 0.5f;
        const float centre = u < 0.4f ? glide(r.pitch, r.pitchEnd, u / 0.4f) : r.pitch * 0.8f;
        mouth.setBandpass(centre, 2.0f);
        throat.setBandpass(centre * 2.1f, 3.0f);
        const float noise = random.white();
        const float voiced = 0.08f * vowel.process(voice.next(u < 0.4f ? 260.0f : 180.0f, random));
        // The voiced part sits inside the brackets so that the breath envelope silences it during
        // the pause too.
        out[i] = (mouth.process(noise) + r.colour * 0.6f * throat.process(noise) + voiced) * (inhale + exhale);
    }
    return out;
}

// The shared body of the human voice sounds: a throat through vowel formants that may move.
namespace {
// What sets one human sound apart from another; pitch, length, colour and seed still come from the
// recipe.
struct VocalSettings
{
    // The three formant frequencies at the start, which move in a straight line to endVowel over
    // the sound.
    float startVowel[3];
    float endVowel[3];
    float vibratoHz;
    // A fraction of the pitch, reached only at the end: at 0.06 the swing is 3 percent halfway
    // through.
    float vibratoDepth;
    float breathiness;
    // Seconds of linear rise. It must be above 0, because vocal divides by it.
    float attack;
};

// Feeds a throat through formants retuned at every sample and adds filtered noise for breath. It
// expects count to cover no more than r.seconds, as it does for one-shots: beyond that 1 - u turns
// negative and the power below gives NaN.
Samples vocal(const SoundRecipe& r, std::size_t count, const VocalSettings& s)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    Throat throat(0.015f);
    Oscillator vibrato;
    voiceKit::Formants vowel;
    Biquad aspiration = Biquad::bandpass(1800, 0.8f);
    // Scales all three formants together: colour 0 gives 0.85, 0.5 leaves them as set, and 1 gives
    // 1.15.
    const float brightness = 0.85f + 0.3f * r.colour;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        const float shake = 1 + s.vibratoDepth * u * vibrato.sine(s.vibratoHz);
        const float frequency = glide(r.pitch, r.pitchEnd, u) * shake;
        float f[3];
        for (int k = 0; k < 3; ++k)
        {
            // For dying at colour 0.5 the first formant goes from 750 to 420 and stands at 585
            // halfway.
            f[k] = (s.startVowel[k] + (s.endVowel[k] - s.startVowel[k]) * u) * brightness;
        }
        vowel.set(f[0], f[1], f[2], 5);
        const float level = std::min(1.0f, t / s.attack) * std::pow(1 - u, 1.3f);
        const float source = throat.next(frequency, random);
        out[i] = level * (vowel.process(source) + s.breathiness * aspiration.process(random.white()));
    }
    return out;
}
} // namespace

Samples grunt(const SoundRecipe& r, std::size_t count)
{
    const VocalSettings settings{{650, 1100, 2500}, {550, 950, 2400}, 7, 0.02f, 0.12f, 0.015f};
    return vocal(r, count, settings);
}

// Compared with grunt, the vowel closes much further, the vibrato is three times as deep and there
// is more breath in the mix.
Samples dying(const SoundRecipe& r, std::size_t count)
{
    const VocalSettings settings{{750, 1200, 2600}, {420, 780, 2300}, 5.5f, 0.06f, 0.25f, 0.05f};
    Samples out = vocal(r, count, settings);
    sampleTools::addReverb(out, 0.4f, 0.5f, 0.6f);
    return out;
}

// A throat with strong pitch drift goes through one fixed vowel. Slow vibrato moves the pitch
// while a faster sine moves the level, so the two movements stay distinct.
Samples groan(const SoundRecipe& r, std::size_t count)
{
    // An undead moan: a low "uuh" that wobbles slowly and rattles faintly.
    NoiseRandom random(r.seed);
    Samples out(count);
    Throat throat(0.05f);
    Oscillator wobble(random.uniform()), rattle;
    voiceKit::Formants vowel;
    // Colour shifts only the first formant, from 304 at 0 to 418 at 1.
    vowel.set(380 * (0.8f + 0.3f * r.colour), 760, 2200, 6);
    Biquad breathy = Biquad::bandpass(900, 1.0f);
    const float wobbleHz = random.between(2.0f, 4.0f);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        const float frequency = glide(r.pitch, r.pitchEnd, u) * (1 + 0.04f * wobble.sine(wobbleHz));
        // Swings between 0.7 and 1, so the rattle dips the level without ever cutting it off.
        const float roughness = 1 - 0.3f * (0.5f + 0.5f * rattle.sine(31));
        const float level = envelope::skewedHump(u, 0.0f, 0.3f, 1.0f);
        out[i] = level * roughness *
                 (vowel.process(throat.next(frequency, random)) + 0.25f * breathy.process(random.white()));
    }
    sampleTools::addReverb(out, 0.3f, 0.6f, 0.5f);
    return out;
}

// Combines a vowel with some of the unfiltered source, darkens both and multiplies them by the
// flutter. Flutter speed and the moment of the snarl are drawn once per sound, so they vary with
// the seed.
Samples growl(const SoundRecipe& r, std::size_t count)
{
    // A beast's growl: a very low throat shaken by a fast irregular flutter, through a dark mouth.
    NoiseRandom random(r.seed);
    Samples out(count);
    Throat throat(0.08f);
    OnePole flutterSmooth;
    flutterSmooth.setCutoff(60);
    Oscillator flutter;
    voiceKit::Formants vowel;
    vowel.set(320, 650, 1500, 3);
    Biquad mouth = Biquad::lowpass(500 + 1200 * r.colour, 0.9f);
    Biquad rasp = Biquad::bandpass(450, 1.2f);
    const float flutterHz = random.between(20.0f, 32.0f);
    const float snarlAt = random.between(0.3f, 0.6f);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        // Pushes the pitch up by a quarter of the hump's height, centred on snarlAt; a snarlAt of
        // 0.4 gives a snarl from 0.2 to 0.6 of the length.
        const float snarl = 1 + 0.25f * envelope::hump(u, snarlAt - 0.2f, snarlAt + 0.2f);
        const float frequency = glide(r.pitch, r.pitchEnd, u) * snarl;
        // The sine part runs from 0 to 1 and closes the sound once per cycle; the smoothed noise
        // on top keeps the pulses from being equal.
        const float shake = 0.5f + 0.5f * flutter.sine(flutterHz) + 0.4f * flutterSmooth.process(random.white());
        const float level = envelope::skewedHump(u, 0.0f, 0.25f, 1.0f);
        const float source = throat.next(frequency, random) + 0.5f * rasp.process(random.white());
        out[i] = level * shake * mouth.process(vowel.process(source) + 0.3f * source);
    }
    for (float& s : out)
    {
        // Clipping comes after the envelope, so loud stretches are flattened and quiet ones pass
        // almost unchanged, only louder.
        s = voiceKit::saturate(s * 3, 1.5f);
    }
    return out;
}

Samples screech(const SoundRecipe& r, std::size_t count)
{
    // A death shriek: two voices a semitone apart that fall away, harsh and a little distorted.
    NoiseRandom random(r.seed);
    Samples out(count);
    Oscillator a, b, vibrato;
    Biquad band = Biquad::bandpass(1800 + 1500 * r.colour, 1.2f);
    Biquad hissBand = Biquad::highpass(3000);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float u = t / r.seconds;
        // Squaring u holds the pitch up at first: halfway through, only a quarter of the glide is
        // done.
        const float frequency = glide(r.pitch, r.pitchEnd, u * u) * (1 + 0.03f * vibrato.sine(11));
        // A 10 ms rise, then a squared fall that is down to a quarter at the midpoint.
        const float level = std::min(1.0f, t / 0.01f) * (1 - u) * (1 - u);
        // The ratio is the twelfth root of 2, one equal-tempered semitone.
        const float voice = a.saw(frequency) + 0.8f * b.saw(frequency * 1.0595f);
        const float harsh = voiceKit::saturate(band.process(voice) * 2, 2.0f);
        out[i] = level * (harsh + 0.2f * hissBand.process(random.white()));
    }
    sampleTools::addReverb(out, 0.35f, 0.4f, 0.4f);
    return out;
}

Samples hiss(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad floor = Biquad::highpass(r.pitch * 0.6f);
    Biquad band;
    Oscillator flutter;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        band.setBandpass(glide(r.pitch, r.pitchEnd, u), 1.5f);
        const float noise = floor.process(random.white());
        const float level = envelope::skewedHump(u, 0.0f, 0.15f, 1.0f) * (1 - 0.2f * flutter.sine(18));
        out[i] = level * (band.process(noise) + r.colour * 0.4f * noise);
    }
    return out;
}

// Draws all syllable lengths and mouth shapes first, then renders noise through two bands that
// follow the current shape. Reverb is added last, over the finished syllables.
Samples whisper(const SoundRecipe& r, std::size_t count)
{
    // Breathy syllables: noise through a mouth shape that jumps from syllable to syllable.
    NoiseRandom random(r.seed);
    constexpr int kSyllables = 5;
    float edges[kSyllables + 1];
    float shapes[kSyllables];
    edges[0] = 0.02f;
    for (int k = 0; k < kSyllables; ++k)
    {
        edges[k + 1] = edges[k] + random.between(0.12f, 0.22f);
        shapes[k] = random.uniform();
    }
    // Scales the edges so that the last always lands at 0.95, whatever lengths were drawn. If they
    // add up to 0.85, the last edge is 0.87 and the stretch about 1.09.
    const float stretch = 0.95f / edges[kSyllables];
    Samples out(count);
    Biquad floor = Biquad::highpass(700);
    Biquad first, second;
    OnePole glideCentre;
    glideCentre.setCutoff(12);
    // Starts the smoother at the resting pitch, so the bands do not have to glide there during the
    // first syllable.
    glideCentre.value = r.pitch;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float u = static_cast<float>(i) / count;
        float level = 0;
        float target = r.pitch;
        for (int k = 0; k < kSyllables; ++k)
        {
            const float a = edges[k] * stretch, b = edges[k + 1] * stretch;
            // Neighbouring syllables share an edge, and the strict comparison gives that point to
            // neither. Before the first edge and after the last, level stays 0 and the target
            // returns to r.pitch.
            if (u > a && u < b)
            {
                level = envelope::skewedHump(u, a, a + (b - a) * 0.3f, b);
                target = r.pitch + (r.pitchEnd - r.pitch) * shapes[k];
            }
        }
        // Smoothing turns the jump between two syllables' targets into a quick slide of the bands.
        const float centre = glideCentre.process(target);
        first.setBandpass(centre, 3);
        second.setBandpass(centre * 1.7f, 4);
        const float noise = floor.process(random.white());
        out[i] = level * (first.process(noise) + 0.7f * second.process(noise) + 0.15f * r.colour * noise);
    }
    sampleTools::addReverb(out, 0.6f, 0.5f, 1.0f);
    return out;
}

Samples lap(const SoundRecipe& r, std::size_t count)
{
    // The enemy's idle sound: slow rasping breaths and wet tongue clicks, made to loop.
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad rasp = Biquad::bandpass(520, 1.6f);
    Biquad hum = Biquad::lowpass(160);
    Oscillator throat;
    // Fits the pitch to the loop length, so that the sawtooth is meant to meet itself at the seam.
    const float throatHz = sampleTools::loopFrequency(r.pitch, r.seconds);
    constexpr float kBreathsPerLoop = 2;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = timeOf(i);
        const float cycle = std::sin(kPi * kBreathsPerLoop * t / r.seconds);
        // The fourth power makes each breath a narrow swell with a long lull. Over a 4 second loop
        // it peaks at 1 and 3 seconds and falls to 0.1 at 0, 2 and 4.
        const float breathing = 0.1f + 0.9f * cycle * cycle * cycle * cycle;
        const float voiced = hum.process(throat.saw(throatHz));
        out[i] = breathing * (rasp.process(random.white()) + 0.35f * voiced);
    }
    // Measured from count, not r.seconds, so that clicks also fall in the extra samples rendered
    // for the loop.
    const float total = timeOf(count);
    for (float t = random.between(0.05f, 0.3f); t < total; t += random.between(0.25f, 0.6f))
    {
        voiceKit::addTick(out, t, random.between(700, 1300), 6, 0.012f, 0.6f, random);
    }
    return out;
}

// Builds the sound purely from added events. Nothing limits the sum here, so the amplitudes matter
// only relative to each other.
Samples chomp(const SoundRecipe& r, std::size_t count)
{
    // A bite: a jaw thump and a wet crunch of many small grains, twice in quick succession.
    NoiseRandom random(r.seed);
    Samples out(count);
    constexpr float kBites[] = {0.0f, 0.14f};
    for (float start : kBites)
    {
        voiceKit::addThump(out, start, r.pitch, r.pitchEnd, 0.03f, 0.04f, 0.5f);
        // The grains start within 90 ms of their bite, which leaves a gap before the second bite
        // at 140 ms.
        for (int g = 0; g < 18; ++g)
        {
            const float at = start + random.between(0.0f, 0.09f);
            // Colour raises only the upper limit of the grain pitch: 900 to 1500 at 0, 900 to 4000
            // at 1.
            voiceKit::addTick(out, at, random.between(900, 1500 + 2500 * r.colour), 3, random.between(0.003f, 0.01f),
                              random.between(2.0f, 5.0f), random);
        }
    }
    return out;
}

Samples footstep(const SoundRecipe& r, std::size_t count)
{
    NoiseRandom random(r.seed);
    Samples out(count);
    Biquad sole = Biquad::lowpass(350 + 1500 * r.colour);
    for (std::size_t i = 0; i < count; ++i)
    {
        // This assigns rather than adds, so it has to run before the thump and the tick, or it
        // would wipe them out.
        out[i] = 2 * sole.process(random.white()) * envelope::attackDecay(timeOf(i), 0.002f, 0.018f);
    }
    voiceKit::addThump(out, 0, r.pitch, r.pitchEnd, 0.02f, 0.025f, 0.5f);
    // Comes 12 ms after the thump, a faint high scuff behind the heavier contact.
    voiceKit::addTick(out, 0.012f, 3000, 1.5f, 0.008f, 0.15f, random);
    return out;
}
} // namespace voices
