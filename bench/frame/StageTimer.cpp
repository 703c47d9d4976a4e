/*
 * Finds what each stage costs by replaying ever longer prefixes of a captured frame and
 * subtracting neighbouring medians. The observer set by attach() notes how many calls were
 * recorded when a stage began; time() needs those marks together with the calls of the same
 * capture.
 */
#include "frame/StageTimer.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>

namespace {
constexpr int kRounds = 15;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Fifteen rounds give index 7, with seven samples on either side.
    return values.empty() ? 0.0 : values[values.size() / 2];
}
} // namespace

void StageTimer::attach(GraphicsModule& target)
{
    module = &target;
    marks.clear();
    module->frameObserver = [this](FrameStage stage, GraphicsObject*) {
        // Repeated announcements of one stage in a row merge into a single stretch.
        if (marks.empty() || marks.back().stage != stage)
            marks.push_back({stage, GlCapture::recorded()});
    };
}

std::vector<StageTimer::Stretch> StageTimer::time(const std::vector<GlCapture::Call>& calls, void (*swap)())
{
    if (module)
        module->frameObserver = nullptr;
    module = nullptr;
    // Prefix k ends where stretch k begins; the last is the whole frame.
    std::vector<size_t> ends;
    for (const Mark& mark : marks)
        ends.push_back(std::min(mark.call, calls.size()));
    ends.push_back(calls.size());
    std::vector<std::vector<double>> samples(ends.size());
    for (int round = 0; round < kRounds; ++round)
        for (size_t k = 0; k < ends.size(); ++k)
        {
            // Work still pending from earlier must not be charged to this sample.
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            for (size_t c = 0; c < ends[k]; ++c)
                calls[c]();
            swap();
            glFinish();
            samples[k].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    std::vector<Stretch> stretches;
    start = median(samples[0]);
    double before = start;
    for (size_t k = 0; k < marks.size(); ++k)
    {
        // Medians of 2, 5 and 9 ms give a start of 2 and stretches of 3 and 4.
        const double upTo = median(samples[k + 1]);
        stretches.push_back({marks[k].stage, upTo - before});
        before = upTo;
    }
    return stretches;
}
