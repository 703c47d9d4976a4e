#include "chapters8to15/Chapter11Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/LightAdd.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"
#include "sound/SoundManager.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

// Chapter 11: the wheel mounted on the cart frees it from its holder and arms the spikes, a plate
// held down for ten seconds drops the trapdoor, and the power ball glows with its speed.

namespace {
// How many steps in a row the plate has been pressed; 0 while it is free.
int32_t& plateHeld = levelState[9];

// The cart holds its front wheel and its holder's grip; the rear wheel goes on only then.
constexpr int kCartJointsWaiting = 4;
// Where the rear wheel's centre is held, in the cart's own frame.
const btVector3 kRearAxle(-60, -12, 0);

// Ten seconds on the plate, and the trapdoor's latch and hinge.
constexpr int kPlateSteps = 600;
constexpr int kTrapdoorJoints = 2;
// The squeak grows one volume step every this many held steps.
constexpr int kSqueakSteps = 9;

constexpr int kSpikeDamage = 1000;
constexpr float kSpikeImpulse = 200.0f;

// The power ball is free from this speed (units a second) on; its glow and hum follow the speed.
constexpr float kBallFreeSpeed = 100.0f;
constexpr float kGlowPerSpeed = 1.0f / 400.0f;
constexpr float kHumPerSpeed = 1.0f / 4.0f;
constexpr int kMaxVolume = 128;

// Touching something solid that is not a carried-kind body; point distances do not matter here.
bool ballInContact(const SceneObject* ball)
{
    const btCollisionObject* own = ball->physics->body;
    for (const btPersistentManifold* manifold : ball->physics->contacts)
    {
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* other = manifold->getBody0() == own ? manifold->getBody1() : manifold->getBody0();
        if (!other->hasContactResponse())
            continue;
        auto* object = static_cast<const SceneObject*>(other->getUserPointer());
        const bool carriedKind = object && object->physics && object->physics->kind == 2;
        if (!carriedKind)
            return true;
    }
    return false;
}

void tintLights(SceneObject* object, float red, float green, float blue, bool apply)
{
    for (So_Addition* addition : object->additions)
        if (auto* light = dynamic_cast<LightAdd*>(addition))
        {
            LightProperties properties = light->properties;
            properties.red = red;
            properties.green = green;
            properties.blue = blue;
            if (apply)
                light->setProperties(properties);
            else
                light->properties = properties;
        }
}
} // namespace

void onCHAPTER11TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(11);
}

void onCH11KOLO(SceneObject* owner, So_Addition* element)
{
    SceneObject* wheel = findNamed("KOLO");
    SceneObject* cart = findNamed("WOZ");
    btRigidBody* wheelBody = bodyOf(wheel);
    btRigidBody* cartBody = bodyOf(cart);
    if (!owner || !owner->physics || !wheelBody || !cartBody || wheel == cart)
        return;
    if (!owner->isTouching("KOLO") || jointCount(cart) != kCartJointsWaiting)
        return;
    btTransform axle = btTransform::getIdentity();
    axle.setOrigin(kRearAxle);
    auto* joint = new myGeneric6DofSpringConstraint(*wheelBody, *cartBody, btTransform::getIdentity(), axle);
    dropHeld();
    PhysicsModule::getInstance()->addJoint(joint);
    startGlobalScript("LOCK SOUND switch.wav DELAY 60 CH11WAGA REMOVESCRIPT");
    // Last: this ends the word's own chain.
    owner->removeAddition(element);
}

void onCH11WAGA(SceneObject*, So_Addition*)
{
    SceneObject* holder = findNamed("TRZYM");
    // A removal that leaves the count as it was would loop for ever.
    for (int left = jointCount(holder); left > 0;)
    {
        removeFirstJoint(holder);
        const int now = jointCount(holder);
        if (now >= left)
            break;
        left = now;
    }
    SceneObject* spikes = findNamed("KOLCE");
    if (bodyOf(spikes))
        spikes->addAddition(new DamageAdd(kSpikeDamage, kSpikeImpulse));
}

void onCH11PUSH(SceneObject* owner, So_Addition* element)
{
    if (!owner || !bodyOf(owner))
        return;
    plateHeld = owner->hasContact() ? plateHeld + 1 : 0;
    const btVector3 at = bodyOrigin(owner);
    // The count runs on past ten seconds while the trapdoor is not ready.
    const int squeak = std::min(plateHeld / kSqueakSteps, kMaxVolume);
    if (SoundManager::exists())
        SoundManager::getInstance()->playFor("pisk.wav", at.x(), at.y(), at.z(), soundOwnerOf(owner), squeak, true);
    if (SceneObject* lamp = findNamed("LAT"))
        tintLights(lamp, 0, 0, static_cast<float>(plateHeld) / kPlateSteps, true);
    if (plateHeld != kPlateSteps)
        return;
    SceneObject* trapdoor = findNamed("ZAPAD");
    if (!bodyOf(trapdoor) || jointCount(trapdoor) != kTrapdoorJoints)
        return;
    removeFirstJoint(trapdoor);
    if (SoundManager::exists())
        SoundManager::getInstance()->haltOwner(soundOwnerOf(owner));
    startGlobalScript("LOCK SOUND wocreak.wav REMOVESCRIPT");
    // Last: this ends the word's own chain.
    owner->removeAddition(element);
}

void onCH11POWBALL(SceneObject* owner, So_Addition*)
{
    btRigidBody* body = bodyOf(owner);
    if (!body)
        return;
    const float speed = body->getLinearVelocity().length();
    const bool free = !ballInContact(owner) && body->getNumConstraintRefs() == 0 && speed >= kBallFreeSpeed;
    // Written straight into the properties: a flickering light takes the colour up by itself.
    const float glow = free ? speed * kGlowPerSpeed : 0.0f;
    tintLights(owner, free ? glow : 0.5f, glow, glow, false);
    const int hum = free ? std::clamp(static_cast<int>(speed * kHumPerSpeed), 0, kMaxVolume) : 0;
    for (So_Addition* addition : owner->additions)
        if (auto* loop = dynamic_cast<SoundSourceAdd*>(addition))
            loop->setVolume(hum);
}

void onCH11TALKI(SceneObject*, So_Addition*)
{
    sayLines({{266, 250}, {0, 30}, {267, 200}});
}
