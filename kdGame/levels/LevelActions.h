#pragma once
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <initializer_list>
#include <string>

class EvilPlayer;
class LightAdd;
class LockAdd;
class ObjectNameAdd;
class ParticleEmiter;
class Player;
class SceneObject;
class So_Addition;
class btRigidBody;

// Small steps that many chapter words take: finding named objects, starting and ending global
// scripts, the player's lines, joints, mass, collision and new enemies. Each is safe to call with a
// missing object, which it skips.

// The registered object whose first name is this, or null.
SceneObject* findNamed(const std::string& name);
// The scene's current player, and the current player as a character (null when none or not one).
SceneObject* currentPlayerObject();
Player* currentCharacter();
// The object's rigid body, or null for no object or a bodyless one.
btRigidBody* bodyOf(const SceneObject* object);

// A line of speech: a language text, or 0 for a blank pause, shown for this many physics steps.
struct SpokenLine
{
    unsigned text;
    int steps;
};
// Queues the lines on the character (or the current player), in order; nothing without one.
void queueLines(Player* who, const SpokenLine* lines, size_t count);
template <size_t N> void queueLines(Player* who, const SpokenLine (&lines)[N])
{
    queueLines(who, lines, N);
}
void sayLines(const SpokenLine* lines, size_t count);
inline void sayLines(std::initializer_list<SpokenLine> lines)
{
    sayLines(lines.begin(), lines.size());
}
template <size_t N> void sayLines(const SpokenLine (&lines)[N])
{
    sayLines(lines, N);
}
// The current player lets go of what its hands hold, with the sound.
void dropHeld();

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
// A new enemy at the point, with that speed (the default when 0), added to the scene; its previous
// and drawn transforms are its new one, so that it is not drawn sliding in from the origin.
EvilPlayer* spawnSettledEnemy(const btVector3& at, float speed = 0);
// The tip at the top of the screen, white on an opaque black panel, without a bell; it replaces any
// tip shown.
void showTopTip(const std::string& text);

// The scene object of the first manifold of the owner's last-step contacts that holds a point,
// whatever its distance; null when none.
SceneObject* firstToucher(const SceneObject* owner);
// A teleporter pad: sends the first object touching the pad to the destination's place, keeping its
// rotation and velocity; a player is blown up on the way (explosion, dropped load, 101 damage), a
// held object is dropped. Both ends' first emitters burst. The object sent, or null.
SceneObject* teleportToucher(SceneObject* pad, SceneObject* destination);
// One of pass0.wav to pass5.wav, drawn even when it is too far away to be heard there.
void playPassSound(const btVector3& at);
// Runs the text as a global script that stops the ownerless loop of the sound whenever the script
// ends: on arrival, on a missing object, or when a death or the next chapter clears every script.
void startGlobalScriptStopping(const std::string& text, const std::string& loopedSound);
// The object's first addition of that kind; null when it has none, or for no object.
ObjectNameAdd* nameOf(const SceneObject* object);
LightAdd* firstLightOf(const SceneObject* object);
ParticleEmiter* firstEmitterOf(const SceneObject* object);
