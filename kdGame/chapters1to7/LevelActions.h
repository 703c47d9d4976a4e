#pragma once
#include <LinearMath/btVector3.h>

#include <initializer_list>
#include <string>

class EvilPlayer;
class Player;
class SceneObject;
class So_Addition;

// Small steps that many chapter words take: finding named objects, starting and ending global
// scripts, the player's lines, joints, mass, collision and new enemies. Each is safe to call with a
// missing object, which it skips.

// The registered object whose first name is this, or null.
SceneObject* findNamed(const std::string& name);
// The scene's current player as a character, or null.
Player* currentCharacter();

// A line of speech: a language text, or 0 for a blank pause, shown for this many physics steps.
struct SpokenLine
{
    unsigned text;
    int steps;
};
// Queues the lines on the current player, in order; nothing without one.
void sayLines(std::initializer_list<SpokenLine> lines);

// Parses the text and runs it as a global script from this step on.
void startGlobalScript(const std::string& text);
// Ends the global script that holds the element.
void endGlobalScript(So_Addition* element);

// Slides the named static body one step toward (x, y). A missing object or an arrival ends the
// firing global script; true on arrival only.
bool slideNamed(So_Addition* element, const std::string& name, float x, float y, float step);

btVector3 bodyOrigin(const SceneObject* object);
int jointCount(const SceneObject* object);
void removeFirstJoint(SceneObject* object);
// The body passes through everything from now on.
void stopContactResponse(SceneObject* object);
// New mass with the shape's inertia; position, velocities and activation stay.
void setBodyMass(SceneObject* object, float mass);
// A new enemy with the default statistics, its body at (x, y), added to the scene.
EvilPlayer* spawnEnemy(float x, float y);
