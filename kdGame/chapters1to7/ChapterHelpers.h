#pragma once
#include <string>

class Player;
class SceneObject;
class So_Addition;

// What the chapters' words share: named objects, the current character, global scripts, speech
// and slides.

// The first scene object named so, or null.
SceneObject* namedObject(const std::string& name);
// The current player as a character, or null.
Player* currentCharacter();
// Parses the text and starts it as a global script, in this very step.
void startScript(const std::string& text);

// A line of speech: a language text, or 0 for a blank pause.
struct SpokenLine
{
    unsigned text;
    int steps;
};

// Queues the lines on the current player; nothing without one.
void sayLines(const SpokenLine* lines, unsigned long count);
template <unsigned long N> void sayLines(const SpokenLine (&lines)[N])
{
    sayLines(lines, N);
}

// One step of a per-step slide of a static object: ends the element's script when the object is
// missing or has arrived.
void slideStep(const std::string& name, float x, float y, float step, So_Addition* element);

// The current player lets go of what its hands hold, with the sound.
void dropHeld();
