/*
 * Provides the vowel filter, the soft clipper and the short events that the voices mix into their
 * buffers. The event functions work alike: eventRange turns start and decay time into a sample
 * range, then an envelope times a sine or filtered noise is added to what the buffer already
 * holds. Because they add, a caller that assigns its samples must do so before adding events.
 */
#include "VoiceKit.h"
#include "Envelope.h"
#include "Oscillator.h"
#include <cmath>

namespace voiceKit {
namespace {
// Events are cut once they have fallen this many time constants.
constexpr float kTailTaus = 7;
constexpr float kEventAttackSeconds = 0.0015f;

// The sample range an event starting at start and lasting length seconds covers in out.
void eventRange(const Samples& out, float start, float length, std::size_t& first, std::size_t& last)
{
    // A negative start is moved to 0, and a tail beyond the buffer is cut off, not wrapped. A
    // start past the end leaves last no greater than first, so the callers' loops do nothing.
    first = sampleTools::sampleCount(std::max(0.0f, start));
    last = std::min(out.size(), first + sampleTools::sampleCount(length));
}
} // namespace

void Formants::set(float f1, float f2, float f3, float q)
{
    // The upper bands are narrower: a q of 5 gives 5, 6.5 and 8.
    bands[0].setBandpass(f1, q);
    bands[1].setBandpass(f2, q * 1.3f);
    bands[2].setBandpass(f3, q * 1.6f);
}

float Formants::process(float x)
{
    return gains[0] * bands[0].process(x) + gains[1] * bands[1].process(x) + gains[2] * bands[2].process(x);
}

float saturate(float x, float drive)
{
    // The output never exceeds 1 / tanh(drive), about 1.1 for a drive of 1.5. The drive must not
    // be 0, which would divide zero by zero.
    return std::tanh(x * drive) / std::tanh(drive);
}

void addBubble(Samples& out, float start, float frequency, float tau, float amplitude)
{
    std::size_t first, last;
    eventRange(out, start, tau * kTailTaus, first, last);
    Oscillator wave;
    for (std::size_t i = first; i < last; ++i)
    {
        const float t = sampleTools::timeOf(i - first);
        // The pitch climbs in step with the decay: 1.3 times the starting frequency after one tau,
        // 3.1 times at the cut after seven.
        out[i] += amplitude * envelope::attackDecay(t, kEventAttackSeconds, tau) *
                  wave.sine(frequency * (1 + 0.3f * t / tau));
    }
}

void addThump(Samples& out, float start, float fromHz, float toHz, float sweepTau, float tau, float amplitude)
{
    std::size_t first, last;
    eventRange(out, start, tau * kTailTaus, first, last);
    Oscillator wave;
    for (std::size_t i = first; i < last; ++i)
    {
        const float t = sampleTools::timeOf(i - first);
        // Going from 120 to 50 Hz, the pitch is near 76 Hz after one sweepTau and then closes in
        // on 50.
        const float frequency = toHz + (fromHz - toHz) * std::exp(-t / sweepTau);
        out[i] += amplitude * envelope::attackDecay(t, 0.003f, tau) * wave.sine(frequency);
    }
}

void addTick(Samples& out, float start, float frequency, float q, float tau, float amplitude, NoiseRandom& random)
{
    std::size_t first, last;
    eventRange(out, start, tau * kTailTaus, first, last);
    Biquad band = Biquad::bandpass(frequency, q);
    for (std::size_t i = first; i < last; ++i)
    {
        const float t = sampleTools::timeOf(i - first);
        // One random value is drawn per sample written, so a tick's length also shifts what the
        // caller draws next.
        out[i] += amplitude * envelope::attackDecay(t, kEventAttackSeconds, tau) * band.process(random.white());
    }
}

void addModes(Samples& out, float start, float baseHz, const float* ratios, const float* gains, const float* taus,
              int count)
{
    for (int m = 0; m < count; ++m)
    {
        std::size_t first, last;
        // Each partial has its own range because each has its own decay: a tau of 0.2 runs 1.4
        // seconds, one of 0.05 only 0.35. The three arrays need at least count entries.
        eventRange(out, start, taus[m] * kTailTaus, first, last);
        Oscillator wave(0.13 * m);
        for (std::size_t i = first; i < last; ++i)
        {
            const float t = sampleTools::timeOf(i - first);
            out[i] += gains[m] * envelope::attackDecay(t, 0.001f, taus[m]) * wave.sine(baseHz * ratios[m]);
        }
    }
}
} // namespace voiceKit
