#pragma once
#include "flow/ProgressBits.h"

// What every chapter start and save load does to the player, and the stored chapter progress.

// The chapters finished, from MAGIC_NUMBER (none when the key is missing).
ProgressBits getMagicNumber();
// Stores the bits under MAGIC_NUMBER and writes config.txt.
void setMagicNumber(const ProgressBits& bits);
// Records chapter n (1 to 15) as finished; the other chapters stay as they are.
void markChapterFinished(int chapter);

// Unlocks the controls, zeroes the level state and takes every frame down, then makes the
// character the current player with full health and a camera on it at once, and sets inGame.
// The character is the object named EVILPLAYERLVL in enemy mode, otherwise the last human player
// of the scene. False when there is none: the scene then holds nothing to play.
bool setupPlayerCamera(bool enemyMode);
