#pragma once
#include "platform/Glfw2.h"

#include <vector>

class Module;

// The program from start to exit: start-up in its fixed order, the frame loop, shutdown.
// Returns the process exit code.
int runGame();

// The video mode for WINDOW_WIDTH -1: walking from the last mode listed to the first, the
// first with 8 bits in a colour channel and both sides above 512. False when none qualifies.
bool pickVideoMode(const std::vector<VideoMode>& modes, int& width, int& height);

// LAZY_PHYSICS, PHYSICS_SPEED and MAX_FPS applied to the modules and the physics step.
void applyPhysicsTiming(Module& physics);
void applyFrameRateCap(Module& graphics);

// The sound manager, which ends the process when audio cannot open, then the in-game input object
// as the input module's default object.
void startSoundAndGameInput();
