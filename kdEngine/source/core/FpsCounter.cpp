/*
 * Counts one frame per update and adds up the Engine's smoothed frame time until a second is
 * reached.
 */
#include "core/FpsCounter.h"

#include "core/Engine.h"

#include <cstdio>

void FpsCounter::update()
{
    frames += 1;
    elapsed += Engine::getInstance()->frameTime;
    if (elapsed >= 1.0)
    {
        lastFps = frames;
        std::printf("FPS: %d\n", frames);
        std::fflush(stdout);
        frames = 0;
        // Carrying the remainder over, 0.02 after 1.02, keeps the reports from drifting.
        elapsed -= 1.0;
    }
}
