#pragma once

// The panel the main menu shows beside it until another button replaces it: a few words and a
// button that opens the game's web page in the desktop's browser.

void buildWebPagePanel();
// Does nothing when the build names no address.
void openWebPage();
