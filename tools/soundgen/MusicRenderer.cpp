/*
 * Sums layers of synthesised sound into one stereo buffer and cuts a seamless loop out of it.
 * renderMusic makes room for two loops plus a crossfade tail and hands the Canvas to the mood's
 * recipe, whose layers add to what is already there; the room comes last because it reads the
 * finished mix in place. renderMusic then drops the first loop, folds the tail into the head, and
 * turns and scales both channels together. Slow controls and drone pitches repeat per loop, notes
 * and blows are placed again in each copy, and the crossfade covers the noise, which has no
 * period.
 */
#include "MusicRenderer.h"
#include "Biquad.h"
#include "Envelope.h"
#include "NoiseRandom.h"
#include "Oscillator.h"
#include "Reverb.h"
#include <algorithm>
#include <cmath>
#include <vector>

using sampleTools::loopFrequency;
using sampleTools::timeOf;

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kMusicPeakDb = -8;
// Slow controls (filter sweeps, swells, pans) are worked out once every this many samples.
constexpr std::size_t kControlInterval = 32;

// Everything periodic below runs a whole number of cycles per loop; the loop length travels
// with the buffers so each layer can round its frequencies to it.
struct Canvas
{
    StereoSamples out;
    float loopSeconds;

    // Swings between -1 and 1. It repeats from one loop to the next only when cycles is a whole
    // number: 2 cycles in a 40 s loop give a 20 s swing. The phase only shifts layers against each
    // other and does not affect the wrap.
    float lfo(float cycles, float t, float phase = 0) const
    {
        return std::sin(2 * kPi * cycles * t / loopSeconds + phase);
    }
};

// Slow open fifths and octaves, each a little apart between the ears so they beat slowly.
void addDrone(Canvas& c, float root, const float* ratios, const float* gains, int count, float level)
{
    std::vector<Oscillator> left(static_cast<std::size_t>(count)), right(static_cast<std::size_t>(count));
    std::vector<float> fl, fr;
    for (int k = 0; k < count; ++k)
    {
        fl.push_back(loopFrequency(root * ratios[k], c.loopSeconds));
        // The right ear runs k + 1 extra cycles per loop, so the detuning itself fits the loop.
        // With 48 s, the first partial beats once per loop (1/48 Hz) and the fifth five times.
        fr.push_back(fl.back() + (k + 1) / c.loopSeconds);
    }
    std::vector<float> breathe(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < c.out.left.size(); ++i)
    {
        if (i % kControlInterval == 0)
        {
            for (int k = 0; k < count; ++k)
            {
                // The swell moves between 0.3 and 1.0 of the partial's gain, at 1, 2 or 3 cycles
                // per loop depending on k, so the partials do not rise and fall as one.
                breathe[static_cast<std::size_t>(k)] =
                    gains[k] * (0.65f + 0.35f * c.lfo(1.0f + k % 3, timeOf(i), 0.7f * k));
            }
        }
        float l = 0, r = 0;
        for (int k = 0; k < count; ++k)
        {
            l += breathe[static_cast<std::size_t>(k)] *
                 left[static_cast<std::size_t>(k)].sine(fl[static_cast<std::size_t>(k)]);
            r += breathe[static_cast<std::size_t>(k)] *
                 right[static_cast<std::size_t>(k)].sine(fr[static_cast<std::size_t>(k)]);
        }
        c.out.left[i] += level * l;
        c.out.right[i] += level * r;
    }
}

// A buzzing low string behind the drone, opening and closing its filter over the loop.
void addFilteredSaw(Canvas& c, float frequency, float lowCutoff, float highCutoff, float level)
{
    Oscillator wave;
    Biquad left, right;
    const float f = loopFrequency(frequency, c.loopSeconds);
    for (std::size_t i = 0; i < c.out.left.size(); ++i)
    {
        if (i % kControlInterval == 0)
        {
            const float open = 0.5f + 0.5f * c.lfo(2, timeOf(i));
            // The two sides share one saw but sweep in opposite directions: with cutoffs of 120
            // and 480, the left stands at 480 when the right is at 120. Index 0 is a control step,
            // so both filters are set before their first sample.
            left.setLowpass(lowCutoff + (highCutoff - lowCutoff) * open, 2.0f);
            right.setLowpass(lowCutoff + (highCutoff - lowCutoff) * (1 - open), 2.0f);
        }
        const float s = wave.saw(f);
        c.out.left[i] += level * left.process(s);
        c.out.right[i] += level * right.process(s);
    }
}

// Wind: independent noise on each side through a band whose centre wanders.
void addWind(Canvas& c, float lowHz, float highHz, float q, float level, unsigned seed)
{
    NoiseRandom leftNoise(seed), rightNoise(seed + 1);
    Biquad left, right;
    float strength = 0;
    for (std::size_t i = 0; i < c.out.left.size(); ++i)
    {
        if (i % kControlInterval == 0)
        {
            const float t = timeOf(i);
            // The weights 0.5, 0.3 and 0.2 keep gust within 0 to 1, so 1 - gust is a valid
            // position for the other side too.
            const float gust = 0.5f + 0.3f * c.lfo(3, t) + 0.2f * c.lfo(7, t, 1);
            left.setBandpass(envelope::glide(lowHz, highHz, gust), q);
            right.setBandpass(envelope::glide(lowHz, highHz, 1 - gust), q);
            strength = level * (0.6f + 0.4f * c.lfo(2, t, 2));
        }
        c.out.left[i] += strength * left.process(leftNoise.white());
        c.out.right[i] += strength * right.process(rightNoise.white());
    }
}

// A far-off note: a bell-like sine with a faint overtone, placed in the stereo field.
void addDistantNote(Canvas& c, float start, float frequency, float tau, float pan, float level)
{
    // The pitch is not rounded to the loop. The oscillators start afresh at each placing, so the
    // copies of a note match without it.
    const std::size_t first = sampleTools::sampleCount(start);
    // Cut short at the buffer's end, which a note starting in the last stretch would otherwise
    // overrun.
    const std::size_t last = std::min(c.out.left.size(), first + sampleTools::sampleCount(tau * 7));
    Oscillator fundamental, overtone;
    // Cosine and sine keep the summed power equal wherever the note sits: a pan of 0.5 gives both
    // sides about 0.707 of the level, 0 is fully left and 1 fully right.
    const float leftGain = level * std::cos(pan * kPi / 2), rightGain = level * std::sin(pan * kPi / 2);
    for (std::size_t i = first; i < last; ++i)
    {
        const float t = timeOf(i - first);
        const float s = envelope::attackDecay(t, 0.08f, tau) *
                        (fundamental.sine(frequency) + 0.3f * overtone.sine(frequency * 2.76f));
        c.out.left[i] += leftGain * s;
        c.out.right[i] += rightGain * s;
    }
}

// Each note is placed once in every copy of the loop the buffer holds, so its tail wraps.
template <class AddEvent> void repeatEachLoop(const Canvas& c, float start, AddEvent addEvent)
{
    const float total = timeOf(c.out.left.size());
    // In a 48 s loop the buffer lasts 96.25 s, so a start of 3 s is placed at 3 and 51, and a
    // start of 0.1 s also at 96.1, inside the crossfade tail. A note at 47 s rings on into the
    // kept part just as its copy at 95 s rings into the tail.
    for (float at = start; at < total; at += c.loopSeconds)
    {
        addEvent(at);
    }
}

// Divides the loop into equal slots with one note in each, so notes spread out without sounding
// regular. The random draws follow a fixed order; adding or moving one changes the notes that come
// after it for the same seed.
void addNotes(Canvas& c, float root, const float* scale, int steps, int notes, float level, unsigned seed)
{
    NoiseRandom random(seed);
    for (int n = 0; n < notes; ++n)
    {
        // With 7 notes in 48 s a slot is about 6.86 s, and the first note falls between 0.69 and
        // 4.11 s.
        const float start = c.loopSeconds * (n + random.between(0.1f, 0.6f)) / notes;
        // uniform() stays below 1, so the index runs from 0 to steps - 1; the remainder keeps it
        // there even if the product were rounded up.
        const float frequency = root * scale[static_cast<int>(random.uniform() * steps) % steps];
        const float pan = random.between(0.15f, 0.85f);
        const float tau = random.between(1.2f, 2.2f);
        // The values are drawn before this call and captured, so the copies are identical. Drawing
        // inside the lambda would give each copy its own note and break the wrap.
        repeatEachLoop(c, start, [&](float at) { addDistantNote(c, at, frequency, tau, pan, level); });
    }
}

// A thin high whistle that glides about and comes and goes, drifting from side to side.
void addWhistle(Canvas& c, float frequency, float level)
{
    Oscillator wave;
    // About 5 Hz, rounded to whole cycles: 200 in a 40 s loop.
    const float vibratoCycles = std::round(5.0f * c.loopSeconds);
    float bend = 1, leftGain = 0, rightGain = 0;
    for (std::size_t i = 0; i < c.out.left.size(); ++i)
    {
        if (i % kControlInterval == 0)
        {
            const float t = timeOf(i);
            // The exponent is in octaves and stays within 0.424 either way, so the pitch moves by
            // a factor of at most about 1.34.
            bend = std::pow(2.0f, 0.3f * c.lfo(2, t) + 0.12f * c.lfo(5, t, 1) + 0.004f * c.lfo(vibratoCycles, t));
            // Cubing keeps the whistle faint for much of the loop: halfway up its swing it has
            // only an eighth of the level.
            const float presence = level * std::pow(0.5f + 0.5f * c.lfo(3, t, 2), 3.0f);
            const float pan = 0.5f + 0.4f * c.lfo(1, t);
            leftGain = presence * std::cos(pan * kPi / 2);
            rightGain = presence * std::sin(pan * kPi / 2);
        }
        const float s = wave.sine(frequency * bend);
        c.out.left[i] += s * leftGain;
        c.out.right[i] += s * rightGain;
    }
}

// Dull blows far away, like something heavy moving in another room.
void addDistantBlows(Canvas& c, int blows, float level, unsigned seed)
{
    NoiseRandom random(seed);
    for (int b = 0; b < blows; ++b)
    {
        const float start = c.loopSeconds * (b + random.between(0.0f, 0.7f)) / blows;
        const float pan = random.between(0.2f, 0.8f);
        const float pitch = random.between(38, 55);
        repeatEachLoop(c, start, [&](float at) {
            const std::size_t first = sampleTools::sampleCount(at);
            const std::size_t last = std::min(c.out.left.size(), first + sampleTools::sampleCount(1.5f));
            Oscillator wave;
            Biquad muffle = Biquad::lowpass(200);
            // Seeded from the blow's position, so blows at different places get different dust
            // while a new render gives the same bytes.
            NoiseRandom dust(static_cast<unsigned>(first));
            for (std::size_t i = first; i < last; ++i)
            {
                const float t = timeOf(i - first);
                // The pitch drops from twice its value towards its value with a time constant of
                // 0.05 s, for instance from 80 Hz to 40, which gives the blow its knock.
                const float s = envelope::attackDecay(t, 0.01f, 0.25f) *
                                (wave.sine(pitch * (1 + std::exp(-t / 0.05f))) + muffle.process(dust.white()));
                c.out.left[i] += level * s * (1 - pan);
                c.out.right[i] += level * s * pan;
            }
        });
    }
}

// Each side is fed 0.3 of the other so that the room joins them, and the spread of 23 gives the
// right side longer delays. A layer added after this would stay dry.
void addRoom(Canvas& c, float size, float wet)
{
    Reverb left(size, 0.5f, 0), right(size, 0.5f, 23);
    for (std::size_t i = 0; i < c.out.left.size(); ++i)
    {
        // Both dry samples are read before either is overwritten; otherwise the right room would
        // hear the left one's output.
        const float l = c.out.left[i], r = c.out.right[i];
        c.out.left[i] += wet * left.process(l + 0.3f * r);
        c.out.right[i] += wet * right.process(r + 0.3f * l);
    }
}

// The ratios and scale steps multiply the root: 55 Hz times 4.0 is 220 Hz. The counts passed along
// must match the array lengths, since the layers receive bare pointers. Seed offsets give the
// wind, which also uses seed + 1, and the notes separate sequences.
void renderAmbience(Canvas& c, const MusicRecipe& m)
{
    constexpr float kRatios[] = {1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
    constexpr float kGains[] = {1.0f, 0.55f, 0.4f, 0.15f, 0.08f};
    constexpr float kMinorScale[] = {4.0f, 4.757f, 5.993f, 6.727f, 8.0f, 9.514f};
    addDrone(c, m.root, kRatios, kGains, 5, 0.35f);
    addFilteredSaw(c, m.root, 120, 480, 0.12f);
    addWind(c, 250, 1100, 3, 0.5f, m.seed);
    addNotes(c, m.root, kMinorScale, 6, 7, 0.05f, m.seed + 7);
    addRoom(c, 0.85f, 0.7f);
}

// Also adds a whistle near 14 times the root, rounded to the loop, and five blows with a seed
// offset of their own.
void renderCreepy(Canvas& c, const MusicRecipe& m)
{
    // A cluster of a semitone and a tritone: no resting place for the ear.
    constexpr float kRatios[] = {1.0f, 1.0595f, 1.4142f, 2.0f, 2.1189f};
    constexpr float kGains[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f};
    constexpr float kDissonantScale[] = {8.0f, 8.476f, 11.314f, 12.699f, 16.0f};
    addDrone(c, m.root, kRatios, kGains, 5, 0.35f);
    addFilteredSaw(c, m.root * 0.5f, 80, 300, 0.15f);
    addWind(c, 900, 3200, 8, 0.25f, m.seed);
    addWhistle(c, loopFrequency(m.root * 14, c.loopSeconds), 0.06f);
    addNotes(c, m.root, kDissonantScale, 5, 4, 0.03f, m.seed + 7);
    addDistantBlows(c, 5, 0.25f, m.seed + 11);
    addRoom(c, 0.9f, 0.8f);
}
} // namespace

StereoSamples renderMusic(const MusicRecipe& recipe)
{
    const std::size_t length = sampleTools::sampleCount(recipe.seconds);
    // A whole loop in front lets the room fill before the part that is kept.
    const std::size_t warmUp = length;
    // For 48 s, length is 2116800 and the crossfade 11025, which makes 4244625 samples.
    const std::size_t total = warmUp + length + sampleTools::loopCrossfade(length);
    // The buffers start at zero, which the layers rely on as they only add.
    Canvas canvas{{Samples(total), Samples(total)}, recipe.seconds};
    if (recipe.mood == Mood::Ambience)
    {
        renderAmbience(canvas, recipe);
    }
    else
    {
        renderCreepy(canvas, recipe);
    }
    StereoSamples music;
    for (Samples* channel : {&canvas.out.left, &canvas.out.right})
    {
        // Exactly one loop is cut, so the periodic layers are at the same phase as at the start.
        // What stays is the loop plus the tail that crossfadeIntoLoop reads.
        channel->erase(channel->begin(), channel->begin() + static_cast<long>(warmUp));
    }
    music.left = sampleTools::crossfadeIntoLoop(canvas.out.left, length);
    music.right = sampleTools::crossfadeIntoLoop(canvas.out.right, length);
    // Both channels turn by the same amount, so they stay together.
    Samples mid(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        mid[i] = music.left[i] + music.right[i];
    }
    const std::size_t start = sampleTools::quietRisingCrossing(mid);
    sampleTools::rotateTo(music.left, start);
    sampleTools::rotateTo(music.right, start);
    // Measured after the crossfade, which can alter the peak, and taken over both channels so that
    // one gain keeps their balance.
    const float loudest = std::max(sampleTools::peak(music.left), sampleTools::peak(music.right));
    sampleTools::scale(music.left, envelope::decibels(kMusicPeakDb) / loudest);
    sampleTools::scale(music.right, envelope::decibels(kMusicPeakDb) / loudest);
    return music;
}
