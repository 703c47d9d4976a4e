/*
 * Carries out the common steps of chapter scripts on objects, bodies, scripts and sounds. Lookups
 * return null when there is nothing to find, and the helpers built on them test for it, so calls
 * can be chained. placeBody moves a body in one jump, while slideNamed and slideToward take one
 * step and have to be called again until they return true. Global scripts are handed to
 * physicsModule and are not started without it. teleportToucher combines several of these steps,
 * and their order matters there.
 */
#include "levels/LevelActions.h"

#include "levels/LevelToolkit.h"

#include "core/EngineRandom.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

SceneObject* findNamed(const std::string& name)
{
    return SceneManager::exists() ? SceneManager::getInstance()->getObject(name) : nullptr;
}

SceneObject* currentPlayerObject()
{
    return SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
}

Player* currentCharacter()
{
    SceneObject* player = currentPlayerObject();
    return player ? player->asPlayer() : nullptr;
}

btRigidBody* bodyOf(const SceneObject* object)
{
    return object && object->physics ? object->physics->body : nullptr;
}

void queueLines(Player* who, const SpokenLine* lines, size_t count)
{
    if (!who)
        return;
    // Text 0 becomes a single space, so a pause takes its turn in the queue like a spoken line:
    // {0, 60} is a blank line of 60 steps.
    for (size_t i = 0; i < count; ++i)
        who->talk(lines[i].text ? getText(lines[i].text) : std::string(" "), lines[i].steps);
}

void sayLines(const SpokenLine* lines, size_t count)
{
    queueLines(currentCharacter(), lines, count);
}

void dropHeld()
{
    if (Player* player = currentCharacter())
        player->releaseHeld(false);
}

// Without a physics module the text is not even parsed, so no script is made that nobody would
// take over.
void startGlobalScript(const std::string& text)
{
    if (physicsModule)
        physicsModule->addScript(parseScript(text));
}

void endGlobalScript(So_Addition* element)
{
    if (physicsModule && element)
        physicsModule->removeScript(element);
}

// False can mean still moving or no such object; in the second case the script has been ended.
// After either ending the element may be gone, so a caller should not use it again.
bool slideNamed(So_Addition* element, const std::string& name, float x, float y, float step)
{
    SceneObject* object = findNamed(name);
    if (!object || !object->physics)
    {
        endGlobalScript(element);
        return false;
    }
    if (!object->physics->moveTowards(x, y, step))
        return false;
    endGlobalScript(element);
    return true;
}

// The zero vector returned for a missing object looks the same as a body at the origin; bodyOf
// tells them apart.
btVector3 bodyOrigin(const SceneObject* object)
{
    if (!object || !object->physics)
        return btVector3(0, 0, 0);
    return object->physics->body->getWorldTransform().getOrigin();
}

int jointCount(const SceneObject* object)
{
    return object && object->physics ? object->physics->body->getNumConstraintRefs() : 0;
}

// Takes off one joint per call. The count is tested first because an empty list has no entry 0.
void removeFirstJoint(SceneObject* object)
{
    if (jointCount(object) > 0 && physicsModule)
        physicsModule->removeJoint(object->physics->body->getConstraintRef(0));
}

void stopContactResponse(SceneObject* object)
{
    if (!object || !object->physics)
        return;
    btRigidBody* body = object->physics->body;
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// The inertia has to be worked out again for the new mass: a Bullet sphere of radius 2 and mass 10
// gets 0.4 * 10 * 4 = 16 on each axis. updateInertiaTensor then brings it into world space for the
// body's present rotation. With mass 0 Bullet treats the body as static.
void setBodyMass(SceneObject* object, float mass)
{
    if (!object || !object->physics)
        return;
    btRigidBody* body = object->physics->body;
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
}

// Only the body's own transform is set here; spawnSettledEnemy sets the previous and drawn ones as
// well.
EvilPlayer* spawnEnemy(float x, float y)
{
    auto* enemy = new EvilPlayer();
    enemy->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
    SceneManager::getInstance()->addObject(enemy);
    return enemy;
}

void placeBody(SceneObject* object, const btVector3& origin)
{
    btRigidBody* body = bodyOf(object);
    if (!body)
        return;
    body->getWorldTransform().setOrigin(origin);
    PhysicsModule* physics = PhysicsModule::getInstance();
    // Bounds are refreshed only for an object the physics module already holds. previousTransform
    // is left alone, so a caller that wants no sweep across the gap sets it, as teleportToucher
    // does.
    if (physics->hasObject(object->physics))
        physics->refreshBounds(object->physics);
}

bool slideToward(SceneObject* object, float x, float y, float step)
{
    if (!bodyOf(object))
        return false;
    return object->physics->moveTowards(x, y, step);
}

// A LOCK may sit anywhere in a chain, so the links of each addition are followed to the end. An
// addition that is not a CallbackAdd casts to null and is passed over.
LockAdd* firstLockOf(const SceneObject* object)
{
    if (!object)
        return nullptr;
    for (So_Addition* addition : object->additions)
        for (auto* element = dynamic_cast<CallbackAdd*>(addition); element; element = element->getNext())
            if (auto* lock = dynamic_cast<LockAdd*>(element))
                return lock;
    return nullptr;
}

bool carriesWord(const SceneObject* object, const std::string& word)
{
    return object && std::any_of(object->additions.begin(), object->additions.end(),
                                 [&](const So_Addition* addition) { return scriptHoldsWord(addition, word); });
}

void removeScriptOf(SceneObject* object, const So_Addition* element)
{
    if (!object || !element)
        return;
    for (So_Addition* addition : object->additions)
        if (addition->contains(element))
        {
            // The search stops at once, because removing an addition can change the list the loop
            // is walking.
            object->removeAddition(addition);
            return;
        }
}

EvilPlayer* spawnSettledEnemy(const btVector3& at, float speed)
{
    auto* enemy = new EvilPlayer();
    btTransform& placed = enemy->physics->body->getWorldTransform();
    placed.setOrigin(at);
    enemy->physics->previousTransform = placed;
    enemy->physics->renderTransform = placed;
    if (speed > 0)
        enemy->statistics.speed = speed;
    SceneManager::getInstance()->addObject(enemy);
    return enemy;
}

void showTopTip(const std::string& text)
{
    if (InputModule::exists())
        InputModule::getInstance()->showTip(text);
}

SceneObject* firstToucher(const SceneObject* owner)
{
    if (!bodyOf(owner))
        return nullptr;
    for (btPersistentManifold* manifold : owner->physics->contacts)
    {
        if (manifold->getNumContacts() == 0)
            continue;
        // The owner can be either body of the manifold, so body 0 is taken unless it is the owner
        // itself.
        const btCollisionObject* other = manifold->getBody0();
        if (other == owner->physics->body)
            other = manifold->getBody1();
        return static_cast<SceneObject*>(other->getUserPointer());
    }
    return nullptr;
}

namespace {
constexpr int kTeleportDamage = 101;
constexpr int kTeleportBlast = 100;
constexpr float kTeleportBurst = 20;

// Adds 20 to what the emitter has already accumulated. The random speed and a given start colour
// stay on the emitter afterwards; null keeps the colour it has.
void burst(SceneObject* end, const float* startColour)
{
    auto* glow = firstEmitterOf(end);
    if (!glow)
        return;
    glow->accumulator += kTeleportBurst;
    glow->randomSpeed = true;
    if (startColour)
        std::copy(startColour, startColour + 4, glow->properties.startColor);
}
} // namespace

// Both bodies are checked before anything happens, so a missing destination or an untouched pad
// causes no sound, damage or burst. A player is hurt first and then moved like any other object.
SceneObject* teleportToucher(SceneObject* pad, SceneObject* destination)
{
    btRigidBody* endBody = bodyOf(destination);
    if (!endBody)
        return nullptr;
    SceneObject* other = firstToucher(pad);
    btRigidBody* carried = bodyOf(other);
    if (!carried)
        return nullptr;
    SceneObject* player = currentPlayerObject();
    Player* character = currentCharacter();
    if (other == player)
    {
        startGlobalScript("LOCK SOUND explosion.wav REMOVESCRIPT");
        if (character)
            character->releaseHeld(false);
        GraphicsModule::getInstance()->emitParticles(bodyOrigin(pad), kTeleportBlast);
        // 101 is one more than the 100 health that setupPlayerCamera gives.
        player->damage(kTeleportDamage);
    }
    if (carried->getNumConstraintRefs() > 0 && character)
    {
        // A joint may tie the object to something other than the hands, so heldObject decides
        // whether there is anything to let go.
        Hands* hands = character->hands();
        if (hands && hands->heldObject == other)
            character->releaseHeld(false);
    }
    const float lightBlue[4] = {0.5f, 0.5f, 1.0f, 0.0f};
    burst(pad, lightBlue);
    burst(destination, nullptr);
    // The previous transform jumps along with the body, so the object is not drawn sweeping from
    // the pad to the destination.
    other->physics->previousTransform = endBody->getWorldTransform();
    placeBody(other, endBody->getWorldTransform().getOrigin());
    return other;
}

void playPassSound(const btVector3& at)
{
    // Drawn before both early exits, so each call uses up one random number whether or not a sound
    // plays. A draw of 13 gives 13 % 6 = 1 and so pass1.wav.
    const std::string sound = "pass" + std::to_string(engineRandom() % 6) + ".wav";
    if (!SoundManager::exists())
        return;
    SoundManager* sounds = SoundManager::getInstance();
    const int volume = sounds->volumeAt(at.x(), at.y(), at.z());
    if (volume > 0)
        sounds->play(sound, volume);
}

namespace {
// The last link of a global script: a word naming nothing, so it only passes on, whose deletion
// silences the ownerless loop that the script keeps playing. Global scripts are never saved.
class LoopStopper : public CustomCallbackAdd
{
public:
    explicit LoopStopper(std::string sound) : CustomCallbackAdd(std::string()), sound(std::move(sound)) {}
    ~LoopStopper() override
    {
        // Must use the same name and owner as the playing loop, or the loop would go on after the
        // script.
        if (SoundManager::exists())
            SoundManager::getInstance()->stopFor(sound, kNoOwner);
    }

private:
    std::string sound;
};
} // namespace

// The stopper is hung behind the last link, so the script's own words keep their order and it goes
// when the chain is deleted. A text that parses to nothing starts nothing.
void startGlobalScriptStopping(const std::string& text, const std::string& loopedSound)
{
    if (!physicsModule)
        return;
    CallbackAdd* head = parseScript(text);
    CallbackAdd* last = head;
    while (last && last->getNext())
        last = last->getNext();
    if (!last)
        return;
    last->setNext(new LoopStopper(loopedSound));
    physicsModule->addScript(head);
}

// This and the two finders below cast without a check: they rely on getAddition matching by kType,
// so the class in the cast and the kType asked for have to agree.
ObjectNameAdd* nameOf(const SceneObject* object)
{
    return object ? static_cast<ObjectNameAdd*>(object->getAddition(ObjectNameAdd::kType)) : nullptr;
}

LightAdd* firstLightOf(const SceneObject* object)
{
    return object ? static_cast<LightAdd*>(object->getAddition(LightAdd::kType)) : nullptr;
}

ParticleEmiter* firstEmitterOf(const SceneObject* object)
{
    return object ? static_cast<ParticleEmiter*>(object->getAddition(ParticleEmiter::kType)) : nullptr;
}
