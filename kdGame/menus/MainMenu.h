#pragma once

// The main menu at the right of the menu scene: continue or new game, chapters, options, key
// binding, controls and quit, the secrets and deaths lines at the bottom left and the version at
// the bottom right. Built again after every change of an option or of the language.

// Builds (or rebuilds) the main menu, then puts the web-page panel beside it.
void buildMainMenu();
// Ends the frame loop after the current frame; the program then shuts down in order.
void quitGame();
// After an option changed: the main menu and the options panel again, with the new settings.
void rebuildMenus();
