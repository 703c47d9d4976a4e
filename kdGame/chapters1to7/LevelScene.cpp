/*
 * Finds objects, bodies and scripts for the chapters' callbacks and makes small changes to them.
 * bodyOf is the common gate: placing and sliding go through it and do nothing when it gives null.
 * The script searches walk an object's additions, where each entry may head a chain of elements.
 */
#include "chapters1to7/LevelScene.h"

#include "chapters1to7/LevelToolkit.h"

#include "core/Language.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/LockAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

void startGlobalScript(const std::string& text)
{
    PhysicsModule::getInstance()->addScript(parseScript(text));
}

SceneObject* sceneObjectNamed(const std::string& name)
{
    return SceneManager::getInstance()->getObject(name);
}

btRigidBody* bodyOf(const SceneObject* object)
{
    return object && object->physics ? object->physics->body : nullptr;
}

SceneObject* currentPlayerObject()
{
    return SceneManager::getInstance()->currentPlayer;
}

Player* currentCharacter()
{
    SceneObject* player = currentPlayerObject();
    return player ? player->asPlayer() : nullptr;
}

void placeBody(SceneObject* object, const btVector3& origin)
{
    btRigidBody* body = bodyOf(object);
    if (!body)
        return;
    body->getWorldTransform().setOrigin(origin);
    PhysicsModule* physics = PhysicsModule::getInstance();
    // Bounds are refreshed only for an object the physics module holds; one not yet added just
    // gets its new origin.
    if (physics->hasObject(object->physics))
        physics->refreshBounds(object->physics);
}

bool slideToward(SceneObject* object, float x, float y, float step)
{
    // False also covers a missing body, so a caller waiting for true simply keeps waiting.
    if (!bodyOf(object))
        return false;
    return object->physics->moveTowards(x, y, step);
}

LockAdd* firstLockOf(const SceneObject* object)
{
    if (!object)
        return nullptr;
    // The outer loop goes through the scripts, the inner one along each chain. An addition that is
    // not a CallbackAdd casts to null and is skipped at once.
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
            // The whole addition goes, not just the element inside it. Returning straight away
            // avoids stepping on through a list that the removal may have changed.
            object->removeAddition(addition);
            return;
        }
}

void queueLines(Player* who, const SpokenLine* lines, size_t count)
{
    if (!who)
        return;
    // Each line passes through getText, text 0 included, so a pause shows whatever the language
    // table gives for 0.
    for (size_t i = 0; i < count; ++i)
        who->talk(getText(lines[i].text), lines[i].steps);
}
