/*
 * Carries a body by hinging it to the character's centre. A press sets pickRequested, use() then
 * keeps trying tryPick() until grip() makes the hinge, update() turns the hinge toward the aim,
 * and release(), throwHeld() or jumpOff() ends the hold. heldObject and joint are set together in
 * grip() and are both cleared when a hold ends. Since the physics module can destroy the hinge on
 * its own, all live hands stand in a shared list that forgetJoint() and forgetBody() walk to clear
 * stale pointers.
 */
#include "sceneManager/Hands.h"

#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sound/SoundManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float kUnusedSpeed = 0.0f;
constexpr float kUnusedMuzzle = 500.0f;
constexpr float kQuarterTurn = 0.7853982f;
// Bodies lighter than this are never picked.
constexpr float kMinLoad = 0.01f;
// The grip is a touching point no lower than this under the character's centre.
constexpr float kGripReach = 2.0f;
constexpr float kGripLowest = -6.0f;
constexpr float kHingeSoftness = 0.9f;
constexpr float kHingeBias = 0.3f;
constexpr float kHingeRelaxation = 1.0f;
constexpr float kThrowGripShare = 0.25f;
constexpr int kSoundVolume = 64;
constexpr int kFloatingKind = 2;

// Every hands object alive, so that the physics module can clear those that held what it removes.
std::vector<Hands*>& liveHands()
{
    static std::vector<Hands*> all;
    return all;
}

float massOf(const btRigidBody* body)
{
    // A body that cannot be moved has an inverse mass of zero and reports a mass of zero here,
    // which tryPick() relies on.
    return body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 0.0f;
}

float zRotationOf(const btTransform& t)
{
    btScalar yaw, pitch, roll;
    // The first angle getEulerZYX gives is the turn about z, the one that matters in the plane.
    t.getBasis().getEulerZYX(yaw, pitch, roll);
    return yaw;
}
} // namespace

Hands::Hands() : EqWeapon(kUnusedSpeed, kUnusedMuzzle)
{
    liveHands().push_back(this);
}

Hands::~Hands()
{
    auto& all = liveHands();
    // Must happen before the memory goes, or the static forget functions would walk into a
    // destroyed object.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // A character deleted outside the scene's removal still takes its hinge with it.
    if (joint && physicsModule)
        physicsModule->removeJoint(joint);
}

void Hands::forgetJoint(const btTypedConstraint* removed)
{
    for (Hands* hands : liveHands())
        if (hands->joint && hands->joint == removed)
        {
            hands->joint = nullptr;
            hands->heldObject = nullptr;
        }
}

void Hands::forgetBody(const btRigidBody* removed)
{
    for (Hands* hands : liveHands())
        if (hands->heldObject && hands->heldObject->physics && hands->heldObject->physics->body == removed)
        {
            // The hinge is just forgotten here, not removed: it belongs to the physics module.
            hands->heldObject = nullptr;
            hands->joint = nullptr;
        }
}

void Hands::playAtOwner(const char* name)
{
    Player* holder = owner();
    if (!holder || !SoundManager::exists())
        return;
    btVector3 at = holder->origin();
    SoundManager::getInstance()->playFor(name, at.x(), at.y(), at.z(), soundOwnerOf(holder), kSoundVolume, true);
}

bool Hands::holdsLiveObject() const
{
    // The scene is asked by address first, so an object that has already been deleted is not
    // followed to read its physics.
    return heldObject && SceneManager::getInstance()->hasObject(heldObject) && heldObject->physics;
}

void Hands::onPrimaryPress()
{
    if (!heldObject && !joint)
        pickRequested = true;
}

void Hands::onPrimaryRelease()
{
    pickRequested = false;
    release(false);
}

bool Hands::release(bool silent)
{
    // Cleared even when there is no hinge and the result is false.
    heldObject = nullptr;
    if (!joint)
        return false;
    btHingeConstraint* removed = joint;
    // Cleared before the removal, so that forgetJoint() finds nothing left to clear in these
    // hands.
    joint = nullptr;
    if (physicsModule)
        physicsModule->removeJoint(removed);
    if (!silent)
    {
        playAtOwner("put.wav");
        lastUseTick = Player::now();
    }
    return true;
}

bool Hands::carryAngle(float& angle) const
{
    Player* holder = owner();
    if (!joint || !holder || !holdsLiveObject())
        return false;
    // The grip is kept in the body's own frame, so it follows the body as it turns.
    btVector3 grip = heldObject->physics->body->getWorldTransform() * gripPoint;
    angle = Player::angleFromUp(grip - holder->origin());
    return true;
}

void Hands::use(float, float, float)
{
    if (coolingDown())
        return;
    Player* holder = owner();
    if (!holder)
        return;
    // The request stays set while the button is down, so a press made before touching anything
    // still takes the first suitable body met later.
    if (pickRequested && !heldObject && !joint)
    {
        tryPick(false);
        return;
    }
    if (holder->flags & Player::kSecondaryButton)
    {
        if (holdsLiveObject())
            throwHeld();
        // Cleared even with nothing held, so one press gives at most one throw.
        holder->flags &= ~Player::kSecondaryButton;
    }
}

bool Hands::tryPick(bool silent)
{
    Player* holder = owner();
    if (!holder || !holder->physics)
        return false;
    btRigidBody* mine = holder->physics->body;
    for (btPersistentManifold* manifold : holder->physics->contacts)
    {
        bool firstIsMine = manifold->getBody0() == mine;
        auto* otherBody =
            const_cast<btRigidBody*>(btRigidBody::upcast(firstIsMine ? manifold->getBody1() : manifold->getBody0()));
        auto* other = otherBody ? static_cast<SceneObject*>(otherBody->getUserPointer()) : nullptr;
        if (!other || !other->physics || other == holder)
            continue;
        // By mass: 2.5 can be picked, 4 only if the body is of the floating kind, 0.005 not at
        // all, and 0 (immovable) again only if floating.
        const float mass = massOf(otherBody);
        const int physicsKind = other->physics->kind;
        if (mass > 0 && mass < kMinLoad)
            continue;
        if (mass == 0 && physicsKind != kFloatingKind)
            continue;
        if (other->kind == SceneObject::kKindEvilPlayer)
            continue;
        if (physicsKind != kFloatingKind && mass > kMaxLoad)
            continue;
        // Movable bodies that others pass through are not picked; a floating body of mass zero is
        // exempt.
        if (mass > 0 && !otherBody->hasContactResponse())
            continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i)
        {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // The point in the character's frame decides whether the touch is high enough; the one
            // in the other body's frame becomes the grip.
            const btVector3& local = firstIsMine ? point.m_localPointA : point.m_localPointB;
            if (point.getDistance() > kGripReach || local.y() < kGripLowest)
                continue;
            // Re-adding both bodies drops their contact pairs; the lists walked here are purged too,
            // so the walk must end now.
            grip(other, firstIsMine ? point.m_localPointB : point.m_localPointA, silent);
            return true;
        }
    }
    return false;
}

bool Hands::holdAgain(SceneObject* object, const btVector3& localGrip, bool silent)
{
    Player* holder = owner();
    if (!holder || !holder->physics || joint || !object || !object->physics || !SceneManager::exists() ||
        !SceneManager::getInstance()->hasObject(object))
        return false;
    grip(object, localGrip, silent);
    return true;
}

void Hands::grip(SceneObject* other, const btVector3& localGrip, bool silent)
{
    btRigidBody* mine = owner()->physics->body;
    btRigidBody* otherBody = other->physics->body;
    heldObject = other;
    gripPoint = localGrip;
    const btTransform& otherFrame = otherBody->getWorldTransform();
    const btVector3 ownerOrigin = mine->getWorldTransform().getOrigin();
    // Both pivots are the character's centre, written in each body's frame, so the body swings
    // around the character from where it is and does not jump when the hinge starts.
    joint = new btHingeConstraint(*mine, *otherBody, btVector3(0, 0, 0), otherFrame.inverse() * ownerOrigin,
                                  btVector3(0, 0, 1), btVector3(0, 0, 1), true);
    baseAngle = zRotationOf(otherFrame);
    btVector3 v = otherFrame.getOrigin() - ownerOrigin;
    // Measured the other way round from the aim: negative when the body lies to the left.
    pickAngle = -Player::angleFromUp(v);
    // Chosen so that aiming where the body was picked leaves it unturned. For a rotation of 0.2
    // and a pickAngle of -0.5 the base is -0.3; an aim of 0.5 to the left then gives a limit of
    // 0.2 again.
    baseAngle += pickAngle;
    physicsModule->reinsertBody(owner()->physics);
    physicsModule->reinsertBody(other->physics);
    physicsModule->addJoint(joint);
    if (!silent)
        playAtOwner("pick.wav");
}

void Hands::update()
{
    Player* holder = owner();
    if (!holder || !joint || !holdsLiveObject() || heldObject->physics->kind == kFloatingKind)
        return;
    // The hands' own hinge counts as one; a body tied by a further joint is not turned.
    if (heldObject->physics->body->getNumConstraintRefs() > 1)
        return;
    float a = Player::angleFromUp(holder->aimPoint - holder->origin());
    float low, high;
    // The aim is held within 45 degrees either side of up, widened on the side where the body was
    // picked so that its starting place stays reachable. A pickAngle of -1.2 allows -0.785 to 1.2.
    if (pickAngle < 0)
    {
        low = -kQuarterTurn;
        high = std::max(-pickAngle, kQuarterTurn);
    }
    else
    {
        low = -std::max(pickAngle, kQuarterTurn);
        high = kQuarterTurn;
    }
    a = std::max(low, std::min(high, a));
    // Equal lower and upper limits leave the hinge no play, so the limit itself drives the body to
    // the angle.
    joint->setLimit(baseAngle + a, baseAngle + a, kHingeSoftness, kHingeBias, kHingeRelaxation);
}

void Hands::throwHeld()
{
    Player* holder = owner();
    btRigidBody* body = heldObject->physics->body;
    const btVector3 from = holder->origin();
    // Measured from straight up, positive toward the right.
    float a1 = -Player::angleFromUp(holder->aimPoint - from);
    const float a2 = -Player::angleFromUp(body->getWorldTransform().getOrigin() - from);
    // An aim too far from the carried body throws at 45 degrees to the aimed side: with the body
    // straight up and an aim of 1.2 to the right, it leaves at 0.785.
    if (std::fabs(a1 - a2) > kQuarterTurn)
        a1 = a1 > 0 ? kQuarterTurn : -kQuarterTurn;
    const float mass = massOf(body);
    // Caps the speed gained: a mass of 0.5 gets an impulse of 250 and a mass of 2 gets 500, so
    // they gain 500 and 250.
    const float strength = mass < 1 ? kThrowStrength * mass : kThrowStrength;
    const btVector3 grip = gripPoint;
    release(false);
    body->activate(true);
    body->applyImpulse(strength * btVector3(std::sin(a1), std::cos(a1), 0), kThrowGripShare * grip);
}

void Hands::jumpOff()
{
    Player* holder = owner();
    if (!holder || !holdsLiveObject())
        return;
    // Fetched now because release() clears heldObject.
    btRigidBody* body = heldObject->physics->body;
    // Solid bodies give no push-off unless they are of the floating kind.
    if (body->hasContactResponse() && heldObject->physics->kind != kFloatingKind)
        return;
    release(false);
    const btVector3 u = Player::toWorld(btVector3(0, holder->statistics.jumpStrength, 0));
    // The body gets half the character's impulse, the opposite way.
    body->applyCentralImpulse(-0.5f * u);
    holder->physics->body->applyCentralImpulse(u);
    holder->lastJumpTick = Player::now();
    // Lets the hands grab the next suitable body touched in flight without a new press.
    pickRequested = true;
}
