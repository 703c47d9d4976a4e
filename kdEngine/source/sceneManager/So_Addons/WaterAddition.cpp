/*
 * Makes an object's body act as water: others that touch it are lifted, slowed, splashed and
 * heard. Each update marks the tracked objects as left, lets the contacts reclaim them through
 * touch, and has sweep drop the rest. waterCounter on an object is shared between waters and
 * counts how many hold it; the first to take it is its primary water and does the lifting, while
 * later ones only count it as secondary. Adding or sweeping an entry of tracked must therefore
 * change the counter with it.
 */
#include "sceneManager/So_Addons/WaterAddition.h"

#include "core/EngineRandom.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/StaticWaterGraphics.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/SceneStream.h"
#include "sceneManager/TestPlayer.h"
#include "sceneManager/So_Addons/ScriptContacts.h"
#include "sound/SoundManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr const char* kUnderwaterLoop = "uwater.wav";
constexpr int kUnderwaterVolume = 64;
constexpr int kSplashVariants = 6;
constexpr float kGravityInMetres = 10.0f;
constexpr float kCharacterDamping = 0.5f;
// The box of a body is measured turned this far either way to find which way it tips.
constexpr float kTipProbe = 1.0f;

void worldBox(const btRigidBody* body, btVector3& low, btVector3& high)
{
    body->getCollisionShape()->getAabb(body->getWorldTransform(), low, high);
}

// The area of the box around the shape turned to this angle about z.
float turnedArea(const btCollisionShape* shape, float angle)
{
    btTransform turned(btQuaternion(btVector3(0, 0, 1), angle), btVector3(0, 0, 0));
    btVector3 low, high;
    shape->getAabb(turned, low, high);
    return (high.x() - low.x()) * (high.y() - low.y());
}

float yawOf(const btTransform& transform)
{
    btScalar yaw, pitch, roll;
    transform.getBasis().getEulerZYX(yaw, pitch, roll);
    return yaw;
}

bool inScene(const SceneObject* object)
{
    return SceneManager::exists() && SceneManager::getInstance()->hasObject(object);
}

bool isCurrentPlayer(const SceneObject* object)
{
    return SceneManager::exists() && SceneManager::getInstance()->currentPlayer == object;
}

// The under-water loop plays at full positional volume, at the listener itself.
void startUnderwaterLoop(SceneObject* object)
{
    if (!SoundManager::exists())
        return;
    float x = 0, y = 0;
    if (SoundManager::listenerPosition)
        SoundManager::listenerPosition(x, y);
    SoundManager::getInstance()->playFor(kUnderwaterLoop, x, y, 0, soundOwnerOf(object), kUnderwaterVolume, false);
}

void stopUnderwaterLoop(SceneObject* object)
{
    if (SoundManager::exists())
        SoundManager::getInstance()->stopFor(kUnderwaterLoop, soundOwnerOf(object));
}
} // namespace

WaterAddition::WaterAddition(float parameter) : So_Addition(kType), parameter(parameter)
{
    // The lambda holds this, so the destructor must take it off the list. It only compares the
    // pointer and leaves the counter of the departing object alone.
    removalListener = SceneManager::addRemovalListener([this](SceneObject* gone) {
        tracked.erase(std::remove_if(tracked.begin(), tracked.end(), [gone](const auto& e) { return e.first == gone; }),
                      tracked.end());
    });
}

WaterAddition::~WaterAddition()
{
    SceneManager::removeRemovalListener(removalListener);
    // Only this water's share goes: the object may still lie in another one.
    for (auto& [object, state] : tracked)
        if (inScene(object))
            object->waterCounter = std::max(0, object->waterCounter - 1);
}

void WaterAddition::save(std::ostream& out) const
{
    So_Addition::save(out);
    // The tracked objects are not written; a loaded water finds them again through contacts.
    sceneStream::write(out, parameter);
}

So_Addition* WaterAddition::readRecord(std::istream& in, int)
{
    return new WaterAddition(sceneStream::readFloat(in));
}

SceneObject* WaterAddition::makePool(float left, float bottom, float right, float surface,
                                     const SurfaceMaker& drawing, float parameter)
{
    // For left 0, right 200, bottom -100 and surface 0 the centre is (100, -50), and the drawing
    // gets the edges as -100, -50, 100 and 50.
    const float cx = (left + right) / 2;
    const float cy = (bottom + surface) / 2;
    const float halfWidth = std::max(std::fabs(right - left) / 2, PhysicsObject::kMargin);
    const float halfHeight = std::max(std::fabs(surface - bottom) / 2, PhysicsObject::kMargin);
    PhysicsObject* body = PhysicsObject::makeBoxBody(cx, cy, halfWidth, halfHeight, 0, 0, 0);
    btRigidBody* rigid = body->body;
    // Without a contact response bodies sink into the water, while the contacts that update reads
    // are still reported.
    rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    StaticWaterGraphics* surfaceDrawing = drawing(left - cx, bottom - cy, right - cx, surface - cy);
    surfaceDrawing->setPhysicsObject(body);
    auto* pool = new SceneObject(body, surfaceDrawing, SceneObject::kKindPlain);
    pool->addAddition(new WaterAddition(parameter));
    return pool;
}

// Upward motion gives a positive strength, falling or purely sideways motion a negative one.
// Falling at half kFullSplashSpeed gives minus half of kMaxSplash, before the limit for the kind
// applies.
float WaterAddition::splashStrength(float vx, float vy, int physicsKind)
{
    const float sign = vy > 0 ? 1.0f : -1.0f;
    const float s = std::sqrt(vx * vx + vy * vy) * sign / kFullSplashSpeed * kMaxSplash;
    const float limit = physicsKind == 2 ? kMaxFloaterSplash : kMaxSplash;
    return std::clamp(s, -limit, limit);
}

// Half of kFullSplashSpeed gives 64. The upper limit is tested on the float, so a huge speed is
// never cast to int.
int WaterAddition::splashVolume(float speed)
{
    const float volume = speed / kFullSplashSpeed * 128.0f;
    return volume >= 128.0f ? 128 : std::max(0, static_cast<int>(volume));
}

// A null result means water without a wave surface. Callers use that to leave out splashes, their
// sounds and partial lift.
StaticWaterGraphics* WaterAddition::movingSurface(SceneObject* owner) const
{
    if (!owner->graphics || owner->graphics->type != kGraphicsWater)
        return nullptr;
    return dynamic_cast<StaticWaterGraphics*>(owner->graphics);
}

void WaterAddition::update(SceneObject* owner)
{
    btRigidBody* mine = scriptContacts::bodyOf(owner);
    if (!mine)
        return;
    btVector3 low, high;
    worldBox(mine, low, high);
    waterTop = high.y();

    // Entries still marked as left after the contact walk are the ones that lost touch. Secondary
    // entries get a mark of their own, because losing one must not change the damping or make a
    // splash.
    for (auto& entry : tracked)
    {
        if (entry.second == kPrimary)
            entry.second = kLeft;
        else if (entry.second == kSecondary)
            entry.second = kSecondaryLeft;
    }
    for (const btPersistentManifold* manifold : owner->physics->contacts)
    {
        // The library keeps a pair's manifold, empty, for a while after the bodies parted: that is
        // no touch, or a body that jumped clear would stay in the water.
        if (manifold->getNumContacts() == 0)
            continue;
        SceneObject* object = scriptContacts::objectOf(scriptContacts::otherBody(manifold, mine));
        if (object && object != owner && object->physics)
            touch(owner, object, manifold);
    }
    sweep(owner);
    if (StaticWaterGraphics* surface = movingSurface(owner))
        surface->updateWaves();
    // Cleared last, so that touch and sweep above both see it.
    firstUpdate = false;
}

void WaterAddition::touch(SceneObject* owner, SceneObject* object, const btPersistentManifold* manifold)
{
    auto found = std::find_if(tracked.begin(), tracked.end(), [object](const auto& e) { return e.first == object; });
    if (found != tracked.end())
    {
        int& state = found->second;
        if (state == kSecondaryLeft)
            state = kSecondary;
        // The water it was in is gone from under it: this one takes over, from the next step.
        if (state == kSecondary && object->waterCounter == 1)
            state = kPrimary;
        // An object may have several manifolds with this water. The first turns kLeft into
        // kPrimary, so the later ones do not lift it again.
        if (state == kLeft)
        {
            state = kPrimary;
            buoy(owner, object);
        }
        return;
    }
    // Another water already holds the object. It is counted here but gets no second lift, damping
    // or splash.
    if (object->waterCounter != 0)
    {
        tracked.emplace_back(object, kSecondary);
        ++object->waterCounter;
        return;
    }
    for (int i = 0; i < manifold->getNumContacts(); ++i)
    {
        // Contact distance is negative inside the shape. The depth is asked for only on entry;
        // afterwards one contact point is enough to stay, so an object at the edge does not
        // flicker in and out.
        if (manifold->getContactPoint(i).getDistance() <= -kEnterDepth)
        {
            enter(owner, object);
            return;
        }
    }
}

void WaterAddition::enter(SceneObject* owner, SceneObject* object)
{
    tracked.emplace_back(object, kPrimary);
    object->physics->body->setDamping(kWaterDamping, kWaterDamping);
    buoy(owner, object);
    // Whatever lay in the water when the scene began, or was made in it, goes in quietly.
    if (object->age > 1 && movingSurface(owner) && !firstUpdate)
        splashAndSound(owner, object, true);
    ++object->waterCounter;
    if (isCurrentPlayer(object))
        startUnderwaterLoop(object);
}

void WaterAddition::sweep(SceneObject* owner)
{
    for (size_t i = 0; i < tracked.size();)
    {
        SceneObject* object = tracked[i].first;
        const int state = tracked[i].second;
        if (state == kPrimary || state == kSecondary)
        {
            // Kept entries advance the index; an erased one does not, as the next entry moves into
            // its slot.
            ++i;
            continue;
        }
        // The stored pointer is followed only while the scene still has the object.
        if (inScene(object))
        {
            if (state == kLeft)
            {
                Player* character = object->asPlayer();
                // The count still includes this water, so 1 means no other holds the object. With
                // 2 the damping stays, as the object is still in water.
                if (object->waterCounter == 1 && movingSurface(owner) && !firstUpdate)
                {
                    splashAndSound(owner, object, false);
                    const float linear = character ? kCharacterDamping : 0.0f;
                    object->physics->body->setDamping(linear, 0);
                }
                object->waterCounter = std::max(0, object->waterCounter - 1);
                if (character && object->waterCounter == 0 && isCurrentPlayer(object))
                {
                    // Its next jump or stroke counts from the moment it left the water.
                    character->lastJumpTick = physicsModule ? physicsModule->stepCount : 0;
                    stopUnderwaterLoop(object);
                }
            }
            else
                object->waterCounter = std::max(0, object->waterCounter - 1);
        }
        tracked.erase(tracked.begin() + static_cast<long>(i));
    }
}

void WaterAddition::buoy(SceneObject* owner, SceneObject* object)
{
    btRigidBody* body = object->physics->body;
    const bool moving = movingSurface(owner) != nullptr;
    btVector3 low, high;
    worldBox(body, low, high);

    if (object->kind == SceneObject::kKindTestPlayer && moving)
    {
        if (high.y() > waterTop)
        {
            stopUnderwaterLoop(object);
            if (auto* player = dynamic_cast<TestPlayer*>(object))
                player->takeSurfacingBreath();
        }
        else
            startUnderwaterLoop(object);
    }

    // Players, and bodies in water without a wave surface, keep the full lift of 1 and a zero
    // lever.
    float f = 1;
    btVector3 lever(0, 0, 0);
    const float w = high.x() - low.x();
    const float h = high.y() - low.y();
    if (!object->asPlayer() && moving && h > 0)
    {
        // A box from 0 to 40 with the water's top at 30 is 0.75 under.
        f = std::clamp((std::min(high.y(), waterTop) - low.y()) / h, 0.0f, 1.0f);
        const float yaw = yawOf(body->getWorldTransform());
        const float a = turnedArea(body->getCollisionShape(), yaw - kTipProbe);
        const float b = turnedArea(body->getCollisionShape(), yaw + kTipProbe);
        // The larger of the two probed boxes gives the side to tip to. With w 40, a 1000 and b
        // 1100, px is about 4.
        float px = 0;
        if (a > 0 && b > 0 && b > a)
            px = w * (b / a - 1);
        else if (a > 0 && b > 0 && b < a)
            px = -(w / 2) * (a / b - 1);
        // The lever shrinks as the body goes under: at f 0.75 a px of 4 leaves 1. Its upward part
        // adds no turning, since the force is vertical.
        lever = btVector3(px, h / 2, 0) * (1 - f);
    }
    // An inverse mass of 0 marks a body that forces cannot move, so it gets none.
    const float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
    const float unitsPerMetre = physicsModule ? physicsModule->unitsPerMetre : 64.0f;
    // Buoyancy 1, mass 2, 64 units per metre and f 0.5 give 640 upwards.
    const btVector3 force(0, object->physics->buoyancy * mass * unitsPerMetre * kGravityInMetres * f, 0);
    body->applyForce(force, lever);
}

// Needs a wave surface on the owner, since its pointer is used untested; both callers check first.
void WaterAddition::splashAndSound(SceneObject* owner, SceneObject* object, bool entering)
{
    const btRigidBody* body = object->physics->body;
    const btVector3 velocity = body->getLinearVelocity();
    float s = splashStrength(velocity.x(), velocity.y(), object->physics->kind);
    // Doubled after the limit, so a leaving player can exceed it.
    if (!entering && object->asPlayer())
        s *= 2;
    btVector3 low, high;
    worldBox(body, low, high);
    const btVector3& at = body->getWorldTransform().getOrigin();
    const float waterX = owner->physics->body->getWorldTransform().getOrigin().x();
    movingSurface(owner)->splash(at.x() - waterX, high.x() - low.x(), s);

    // The variant is drawn even when no sound can play, so every run draws alike.
    const int variant = engineRandom() % kSplashVariants;
    if (!SoundManager::exists())
        return;
    const std::string name = std::string(entering ? "plum" : "unplum") + std::to_string(variant) + ".wav";
    SoundManager::getInstance()->playFor(name, at.x(), at.y(), at.z(), kNoOwner, splashVolume(velocity.length()),
                                         true);
}
