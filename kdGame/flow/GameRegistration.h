#pragma once

// Registers the game layer into the engine: fade colours, ambient music, the flow callbacks,
// the start text and the intro script.
void registerGameCallbacks();
