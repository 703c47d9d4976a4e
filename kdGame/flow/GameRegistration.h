#pragma once

class InputFrame;

// Registers the game layer into the engine once, before the first frame: both fades black, the
// ambient music, the flow words, the start text and the intro script that waits for a key.
void registerGameCallbacks();

// The start text frame while it is on the screen, or none.
extern InputFrame* startTextFrame;
