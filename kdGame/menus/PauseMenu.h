#pragma once

// The pause panel that Esc opens in a game: the physics stands still under a half-dark veil while
// the player chooses to resume, to go back to the menu or to quit. Esc again resumes.

// Opens the pause, or resumes when it is open; nothing while a fade is showing.
void buildPauseMenu();
void resumeGame();
// Clears the game away, fades to black and builds the menu scene about 100 physics steps later.
void backToMenu();
