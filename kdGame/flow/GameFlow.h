#pragma once
#include "flow/GameFlags.h"

#include <string>

// The game flow: the starts of a game from the menus, the loads, the death check and the way back
// (the flags live with the other game flags).

// The starts of a game from the menus. Each returns whether a game is now starting: the menus then
// ignore every further start until the menu is built again.
// Chapter 1's intro, then chapter 1.
bool startNewGame();
// Loads the save that ACTUAL_SAVE names (the main menu has put it in the scene cache).
bool continueGame();
// Chapter 2 to 15 from the chapter select, through its intro.
bool startChapter(int chapter);

// Registers LOADLASTSAVE, BADENDING1 and CHECKINGFORPLAYERDEATH; then, after the intro's words,
// chapter 1's end CH1KO.
void registerFlowCallbacks();
void registerChapterOneEnd();

// A load that failed: the error is printed and the game goes back to the menu, never stuck.
void abandonGame(const std::string& error);
// Sets simulationEnabled and clears movementLocked: a lock left by a script that was cut off must
// not freeze the menu's world or the next game. Every start, load and way back to the menu calls it.
void releaseGameLocks();
// Every sound channel dies away over four seconds.
void fadeOutAllSounds();
