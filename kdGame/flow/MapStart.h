#pragma once
#include <string>

// Starts straight in a map, without the intro and menus: the map's objects join the scene, its
// first human player becomes the current player and the camera follows it. For testing play in
// fixture maps: the game does this when UMBRANE_MAP names a map file. False (with the error
// printed) when the map cannot be read or holds no player.
bool startInMap(const std::string& path);
