#pragma once

class SceneObject;
class So_Addition;

// The scene behind the menus: its map, a fixed camera, the logo with its light and its stream of
// glowing particles, and the menu music; then the main menu over it.

// Clears menuLock, adds the menu map to whatever the scene holds, and builds the main menu. A
// missing or unreadable map is reported and ends the program after this frame.
void createMenu();
// The script word CREATEMENU; owner and element are not used.
void onCREATEMENU(SceneObject* owner, So_Addition* element);
// Registers CREATEMENU and gives Escape in a game the pause menu; once at start-up, whichever way
// the game starts.
void installMenus();
