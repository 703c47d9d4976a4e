/*
 * Turns a dry sample into a wet one by summing six damped echo loops and smearing the sum through
 * three allpasses in series. The delay lines carry over between calls, so samples must arrive in
 * order, with one instance per channel.
 */
#include "Reverb.h"

namespace {
// Mutually prime delays in samples, so the echoes do not pile up on one period.
constexpr int kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kAllpassDelays[] = {556, 441, 341};
constexpr float kAllpassFeedback = 0.5f;
constexpr float kInputGain = 0.05f;
} // namespace

// A size of 0 to 1 gives a feedback of 0.70 to 0.98; it must stay below 1 for the tail to die
// away.
Reverb::Reverb(float size, float damp, int spread) : feedback(0.70f + 0.28f * size), damping(0.05f + 0.5f * damp)
{
    for (int delay : kCombDelays)
    {
        Comb comb;
        comb.line.assign(static_cast<std::size_t>(delay + spread), 0.0f);
        combs.push_back(comb);
    }
    for (int delay : kAllpassDelays)
    {
        Allpass allpass;
        allpass.line.assign(static_cast<std::size_t>(delay + spread / 2), 0.0f);
        allpasses.push_back(allpass);
    }
}

float Reverb::process(float x)
{
    const float input = x * kInputGain;
    float sum = 0;
    for (Comb& comb : combs)
    {
        const float out = comb.line[comb.position];
        // A one-pole lowpass inside the loop, so echoes lose more treble on each pass.
        comb.store = out + damping * (comb.store - out);
        comb.line[comb.position] = input + comb.store * feedback;
        if (++comb.position == comb.line.size())
        {
            comb.position = 0;
        }
        sum += out;
    }
    for (Allpass& allpass : allpasses)
    {
        const float delayed = allpass.line[allpass.position];
        allpass.line[allpass.position] = sum + delayed * kAllpassFeedback;
        if (++allpass.position == allpass.line.size())
        {
            allpass.position = 0;
        }
        sum = delayed - sum;
    }
    return sum;
}
