/*
 * Measures, levels, fades and loops whole sample buffers. Loops are made by rendering past the
 * end, blending that tail over the head with crossfadeIntoLoop, then turning the result to start
 * at a quiet crossing; foldIntoLoop does both for one channel, while stereo callers can use the
 * steps separately to turn both channels alike. loopCrossfade is shared by the renderer and the
 * fold, so the two agree on the tail's length.
 */
#include "SampleTools.h"
#include "Envelope.h"
#include "Reverb.h"
#include "SoundList.h"
#include <algorithm>
#include <cmath>

namespace sampleTools {
namespace {
constexpr float kMaxCrossfadeSeconds = 0.25f;
constexpr float kLoudnessWindowSeconds = 0.05f;
} // namespace

std::size_t sampleCount(float seconds)
{
    // Rounds to the nearest sample, since a product just below a whole number would lose one if
    // cut off. Seconds must not be negative.
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

float timeOf(std::size_t index)
{
    return static_cast<float>(index) / kSampleRate;
}

float peak(const Samples& samples)
{
    float loudest = 0;
    for (float s : samples)
    {
        loudest = std::max(loudest, std::fabs(s));
    }
    return loudest;
}

void scale(Samples& samples, float gain)
{
    for (float& s : samples)
    {
        s *= gain;
    }
}

float loudness(const Samples& samples)
{
    const std::size_t window = std::min(sampleCount(kLoudnessWindowSeconds), samples.size());
    if (window == 0)
    {
        return 0;
    }
    // A running sum of squares, slid one sample at a time, in double so it does not drift.
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i)
    {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    double loudest = sum;
    for (std::size_t i = window; i < samples.size(); ++i)
    {
        // Adds the sample entering the window and takes off the one leaving it, so the cost does
        // not grow with the window.
        sum += static_cast<double>(samples[i]) * samples[i] -
               static_cast<double>(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, sum);
    }
    return static_cast<float>(std::sqrt(std::max(0.0, loudest) / window));
}

void levelTo(Samples& samples, float loudnessDb, float ceilingDb)
{
    const float heard = loudness(samples);
    const float loudest = peak(samples);
    if (heard > 0 && loudest > 0)
    {
        // The smaller gain wins. With a loudness of 0.1 and a peak of 0.5, targets of -12 and -1
        // dB ask for about 2.51 and 1.78; 1.78 is used and the loudness ends near -15 dB.
        scale(samples, std::min(envelope::decibels(loudnessDb) / heard, envelope::decibels(ceilingDb) / loudest));
    }
}

void fadeEdges(Samples& samples, float fadeInSeconds, float fadeOutSeconds)
{
    // Fades longer than the buffer are cut to its length; where the two overlap, both gains apply.
    const std::size_t fadeIn = std::min(sampleCount(fadeInSeconds), samples.size());
    const std::size_t fadeOut = std::min(sampleCount(fadeOutSeconds), samples.size());
    for (std::size_t i = 0; i < fadeIn; ++i)
    {
        samples[i] *= static_cast<float>(i) / fadeIn;
    }
    for (std::size_t i = 0; i < fadeOut; ++i)
    {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    }
}

void addReverb(Samples& samples, float size, float damping, float wet)
{
    Reverb room(size, damping);
    for (float& s : samples)
    {
        s += wet * room.process(s);
    }
}

std::size_t loopCrossfade(std::size_t loopLength)
{
    // At most a quarter of the loop: 0.9 s gives 9922 samples, 3 s the full 11025.
    return std::min(sampleCount(kMaxCrossfadeSeconds), loopLength / 4);
}

Samples crossfadeIntoLoop(const Samples& rendered, std::size_t loopLength)
{
    const std::size_t fade = loopCrossfade(loopLength);
    Samples loop(rendered.begin(), rendered.begin() + static_cast<long>(loopLength));
    // The wrap from the last sample to the first then continues the rendered signal exactly.
    for (std::size_t i = 0; i < fade; ++i)
    {
        const float in = static_cast<float>(i) / fade;
        // At i = 0 the head is wholly rendered[loopLength], the sample that follows the loop's
        // last one; halfway through, both count half.
        loop[i] = loop[i] * in + rendered[loopLength + i] * (1 - in);
    }
    return loop;
}

std::size_t quietRisingCrossing(const Samples& loop)
{
    std::size_t start = 0;
    float quietest = 2;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        // For i = 0 this is the last sample, so the seam is tested too. With no rising crossing
        // the result stays 0.
        const float before = loop[(i + loop.size() - 1) % loop.size()];
        if (before <= 0 && loop[i] > 0 && loop[i] - before < quietest)
        {
            quietest = loop[i] - before;
            start = i;
        }
    }
    return start;
}

void rotateTo(Samples& loop, std::size_t start)
{
    std::rotate(loop.begin(), loop.begin() + static_cast<long>(start), loop.end());
}

Samples foldIntoLoop(const Samples& rendered, std::size_t loopLength)
{
    Samples loop = crossfadeIntoLoop(rendered, loopLength);
    rotateTo(loop, quietRisingCrossing(loop));
    return loop;
}

float loopFrequency(float frequency, float loopSeconds)
{
    // At least one cycle, as 0 would stop the wave. 61.74 Hz over 40 s is 2469.6 cycles, rounded
    // to 2470, which gives 61.75 Hz.
    const float cycles = std::max(1.0f, std::round(frequency * loopSeconds));
    return cycles / loopSeconds;
}
} // namespace sampleTools
