#pragma once
#include "frame/GlCapture.h"
#include "graphicsModule/GraphicsModule.h"

#include <vector>

// Times each stretch of one captured frame: the frame's calls are replayed up to the start of each
// stretch, then the picture is swapped and waited for, and a stretch's time is what its calls add to
// the replay before it. Costs that fragment counts cannot show appear here too: clearing, copying,
// the passing of many small draws to the renderer.
class StageTimer
{
public:
    struct Stretch
    {
        FrameStage stage;
        double ms;
    };

    // Marks where each stretch of the next captured frame begins; call before GlCapture::begin().
    void attach(GraphicsModule& module);
    // The stretches of the captured calls in drawing order; the replays of the prefixes take turns,
    // so a busy moment of the machine spreads over all of them.
    std::vector<Stretch> time(const std::vector<GlCapture::Call>& calls, void (*swap)());
    // What came before the first stretch (the light map's clearing) and the swap, in the last time().
    double startMs() const { return start; }

private:
    struct Mark
    {
        FrameStage stage;
        size_t call;
    };
    GraphicsModule* module = nullptr;
    std::vector<Mark> marks;
    double start = 0.0;
};
