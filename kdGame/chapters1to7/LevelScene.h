#pragma once
#include <LinearMath/btVector3.h>

#include <string>

class LockAdd;
class Player;
class SceneObject;
class So_Addition;
class btRigidBody;

// Small moves that the chapters' callbacks make on the scene, each safe on a missing object or body:
// a callback looks its objects up at every call and skips what concerns one that is not there.

// Parses the text and adds it to the global scripts; it runs in this very step.
void startGlobalScript(const std::string& text);

// The named object of the scene, or null.
SceneObject* sceneObjectNamed(const std::string& name);

// The object's rigid body, or null for no object or a bodyless one.
btRigidBody* bodyOf(const SceneObject* object);

// The current player, and the current player as a character (null when none or not one).
SceneObject* currentPlayerObject();
Player* currentCharacter();

// Puts the body's origin there, keeping its rotation and velocity, and tells the broadphase.
void placeBody(SceneObject* object, const btVector3& origin);

// Moves a static body toward the point by the step: true on arrival. An object without a body
// never arrives (and moves nothing).
bool slideToward(SceneObject* object, float x, float y, float step);

// The first LOCK element in any of the object's scripts, or null.
LockAdd* firstLockOf(const SceneObject* object);

// Whether one of the object's scripts holds a named-callback element of that word.
bool carriesWord(const SceneObject* object, const std::string& word);

// Removes from the object the script whose chain holds the element (deferred while it updates).
void removeScriptOf(SceneObject* object, const So_Addition* element);

// A spoken line: a language text (0 is a silent pause) and its length in physics steps.
struct SpokenLine
{
    unsigned text;
    int steps;
};

// Queues the lines on the character, in order; nothing without one.
template <size_t N> void queueLines(Player* who, const SpokenLine (&lines)[N]);
void queueLines(Player* who, const SpokenLine* lines, size_t count);

template <size_t N> void queueLines(Player* who, const SpokenLine (&lines)[N])
{
    queueLines(who, lines, N);
}
