/*
 * Wraps recurring scene and physics steps so that a chapter callback can call them without
 * checking each object itself. Objects are looked up afresh by name, and a null object or one
 * without physics turns the step into a no-op or a neutral result. Slides end their own script
 * through endGlobalScript, and joint removal relies on jointCount.
 */
#include "chapters1to7/LevelActions.h"

#include "core/Language.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

SceneObject* findNamed(const std::string& name)
{
    return SceneManager::exists() ? SceneManager::getInstance()->getObject(name) : nullptr;
}

Player* currentCharacter()
{
    SceneObject* player = SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
    return player ? player->asPlayer() : nullptr;
}

void sayLines(std::initializer_list<SpokenLine> lines)
{
    Player* player = currentCharacter();
    if (!player)
        return;
    // Text 0 becomes a single blank, so {0, 30} holds an empty line for 30 steps between two
    // spoken ones.
    for (const SpokenLine& line : lines)
        player->talk(line.text ? getText(line.text) : std::string(" "), line.steps);
}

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

bool slideNamed(So_Addition* element, const std::string& name, float x, float y, float step)
{
    SceneObject* object = findNamed(name);
    if (!object || !object->physics)
    {
        // With nothing to move, the script would otherwise keep firing for no purpose. The result
        // is false here as well as while still under way, so false alone does not mean that the
        // slide goes on.
        endGlobalScript(element);
        return false;
    }
    if (!object->physics->moveTowards(x, y, step))
        return false;
    endGlobalScript(element);
    return true;
}

btVector3 bodyOrigin(const SceneObject* object)
{
    // A missing body looks the same as one resting at the origin, so callers that must tell them
    // apart check for the body first.
    if (!object || !object->physics)
        return btVector3(0, 0, 0);
    return object->physics->body->getWorldTransform().getOrigin();
}

int jointCount(const SceneObject* object)
{
    return object && object->physics ? object->physics->body->getNumConstraintRefs() : 0;
}

void removeFirstJoint(SceneObject* object)
{
    // A count above zero makes index 0 valid and also proves that object and physics exist.
    if (jointCount(object) > 0 && physicsModule)
        physicsModule->removeJoint(object->physics->body->getConstraintRef(0));
}

void stopContactResponse(SceneObject* object)
{
    if (!object || !object->physics)
        return;
    btRigidBody* body = object->physics->body;
    // OR-ing the flag in keeps the body's other collision flags.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

void setBodyMass(SceneObject* object, float mass)
{
    if (!object || !object->physics)
        return;
    btRigidBody* body = object->physics->body;
    btVector3 inertia(0, 0, 0);
    // The inertia depends on both shape and mass, so it is worked out anew before the two are set
    // together. updateInertiaTensor then carries it into world space for the body's present
    // rotation.
    body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
}

EvilPlayer* spawnEnemy(float x, float y)
{
    auto* enemy = new EvilPlayer();
    // The body is placed before addObject, so the enemy enters the scene already at (x, y), with z
    // at 0.
    enemy->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
    SceneManager::getInstance()->addObject(enemy);
    return enemy;
}
