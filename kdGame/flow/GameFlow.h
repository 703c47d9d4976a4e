#pragma once

#include "flow/GameFlags.h"

// The game flow as the menus see it: the starts of a game (the flags live with the other game flags).

// The starts of a game from the menus. Each returns whether a game is now starting: the menus then
// ignore every further start until the menu is built again. Until the game flow is playable they
// say so on standard output, start nothing and leave the menu as it is.
bool startNewGame();
// Loads the save that ACTUAL_SAVE names (the main menu has put it in the scene cache).
bool continueGame();
// Chapter 2 to 15 from the chapter select, through its intro.
bool startChapter(int chapter);
