#pragma once

// One part of a frame (FPS counter, input, physics, graphics), updated by the Engine at its own
// period. Owned by the Engine from addModule until the Engine is destroyed.
class Module
{
public:
    virtual ~Module() = default;
    virtual void update() = 0;

    double accumulator = 0.0;
    // Seconds between updates; -1 updates every frame.
    double period = -1.0;
    bool enabled = true;
    // Run as many updates as the accumulated time allows, instead of at most one a frame.
    bool catchUp = false;
};
