/*
 * Builds and drives an enemy whose place depends on the light that falls on the player.
 * spawnLurker makes it and gives it a name, and stepLurker finds it again by that name and sets
 * its position directly instead of steering it. The bite clock is one slot of the level state, so
 * all lurkers stepped here share it and one's bite delays the others.
 */
#include "chapters1to7/Chapter6Lurker.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/LightReaderAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace {
// The bite clock: the tick of the last bite.
int32_t& lastBite = levelState[5];

// How far from the player, and beyond the ghost's light, the lurker may still show its eyes.
constexpr float kEyesReach = 100.0f;
const btVector3 kParked(-10000, -10000, 0);
// Below this the player stands on the ghost and the way away from it is taken as +x.
constexpr float kShortestDirection = 1e-6f;
// The age must be greater than this: 3 still returns, 4 goes on.
constexpr uint32_t kOldEnough = 3;
} // namespace

// Ends in one of three ways: on the player, beyond the player with the eyes on, or parked with the
// eyes off. If a needed object or addition is missing, nothing is touched.
void stepLurker(SceneObject* ghost, const char* lurkerName)
{
    SceneObject* player = currentPlayerObject();
    if (!player || player->age <= kOldEnough)
        return;
    auto* reader = static_cast<LightReaderAdd*>(player->getAddition(LightReaderAdd::kType));
    SceneObject* lurkerObject = findNamed(lurkerName);
    btRigidBody* lurker = bodyOf(lurkerObject);
    btRigidBody* playerBody = bodyOf(player);
    btRigidBody* ghostBody = bodyOf(ghost);
    LightAdd* ghostLight = firstLightOf(ghost);
    Player* eyes = lurkerObject ? lurkerObject->asPlayer() : nullptr;
    if (!reader || !lurker || !playerBody || !ghostBody || !ghostLight || !eyes)
        return;
    lurker->setLinearVelocity(btVector3(0, 0, 0));
    const int sum = reader->red + reader->green + reader->blue;
    const btVector3 at = playerBody->getWorldTransform().getOrigin();
    if (sum == 0 && reader->inside)
    {
        eyes->eyesOn();
        const int now = PhysicsModule::getInstance()->stepCount;
        // After a bite at step 100, step 130 is still too early and step 131 bites again.
        if (now - lastBite > kLurkerBiteInterval)
        {
            lastBite = now;
            player->damage(kLurkerBite);
        }
        placeBody(lurkerObject, at);
        return;
    }
    const btVector3 from = ghostBody->getWorldTransform().getOrigin();
    btVector3 away = at - from;
    // Normalizing a vector of length zero would divide by zero.
    away = away.length() > kShortestDirection ? away.normalized() : btVector3(1, 0, 0);
    // The light sum serves directly as the distance, so brighter light pushes the lurker further
    // from the player.
    const btVector3 beyond = at + away * static_cast<float>(sum);
    placeBody(lurkerObject, beyond);
    // With the ghost at x 0, the player at x 200 and a sum of 60, the lurker lands at x 260 and
    // shows if the light's size is at least 160. A sum above 100 always fails the second test.
    if (from.distance(beyond) <= ghostLight->properties.size + kEyesReach && at.distance(beyond) <= kEyesReach)
    {
        eyes->eyesOn();
        return;
    }
    placeBody(lurkerObject, kParked);
    eyes->eyesOff();
}

EvilPlayer* spawnLurker(const char* name, float x, float y)
{
    auto* lurker = new EvilPlayer();
    btRigidBody* body = lurker->physics->body;
    body->getWorldTransform().setOrigin(btVector3(x, y, 0));
    // Contacts are still detected but push nothing, which matters because stepLurker may set this
    // body right on the player.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    lurker->graphics->setDepth(0.5f);
    lurker->addAddition(new ObjectNameAdd(name));
    if (So_Addition* lap = lurker->getAddition(SoundSourceAdd::kType))
        lurker->removeAddition(lap);
    if (So_Addition* reader = lurker->getAddition(LightReaderAdd::kType))
        lurker->removeAddition(reader);
    lurker->state = EvilPlayer::kInert;
    SceneManager::getInstance()->addObject(lurker);
    return lurker;
}
