#pragma once
#include <string>
#include <vector>

class SceneObject;

// The scene source's lines for the gameplay additions, each on the object above:
//   damage AMOUNT MIN_IMPULSE     hurts what hits it at least that hard
//   health HIT_POINTS             breaks apart when they run out
//   push STRENGTH                 pushes what touches it along its up axis (1 is as strong as gravity)
// Returns false for a line of another command; raises std::runtime_error for a bad one.
bool parseAdditionLine(const std::vector<std::string>& words, std::vector<SceneObject*>& objects);
