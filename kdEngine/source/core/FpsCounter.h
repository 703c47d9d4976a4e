#pragma once
#include "core/Module.h"

// Counts frames and prints "FPS: N" once a second.
class FpsCounter : public Module
{
public:
    void update() override;

    int frames = 0;
    double elapsed = 0.0;
    int lastFps = 0;
};
