#pragma once

class EvilPlayer;
class SceneObject;

// The lurker of chapter 6's walks: an inert enemy that shows only its eyes. It waits in the dark
// just beyond the player on the far side from the ghost, shows its eyes when the player stands in
// dim light near the ghost, and in total darkness sits on the player and bites.

// The bite in total darkness, and how many steps must lie between two bites (more than this).
constexpr int kLurkerBite = 30;
constexpr int kLurkerBiteInterval = 30;

// One step of the named lurker around the player, given the ghost that leads the walk.
void stepLurker(SceneObject* ghost, const char* lurkerName);

// A new inert enemy without contact response, lap sound or light reader, named and added to the
// scene with its body at (x, y).
EvilPlayer* spawnLurker(const char* name, float x, float y);
