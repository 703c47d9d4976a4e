/*
 * Turns a word of movement flags into velocities and impulses on a Bullet body and runs the
 * character's speech, item use and death. Each update first reads the contact manifolds to find
 * the ground and the blocked side, then lets a stored walk target rewrite the flags, and only then
 * speaks, moves and uses the current item. Walking, jumping and swimming share the ground fields
 * that the contact scan fills. Jump, stroke and ground-memory times are differences of the physics
 * step count, not clock time. Spoken lines wait in a queue and are shown as letters bound to the
 * body.
 */
#include "sceneManager/Player.h"

#include "graphicsModule/GraphicsObjecte.h"
#include "graphicsModule/PhysicsGraphicsObject.h"
#include "graphicsModule/Text.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Inventory.h"
#include "sceneManager/SceneGraphics.h"
#include "sceneManager/SceneManager.h"
#include "sound/SoundManager.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// Contacts nearer than this count for standing and for a blocked side.
constexpr float kContactTolerance = 0.1f;
// Ground lies under the body within this share of its half width.
constexpr float kGroundSpan = 0.95f;
// Much tighter than kContactTolerance: a landing counts points that practically touch, not ones
// that are merely near.
constexpr float kLandingReach = 0.01f;
// Taken off the half width so that scrapes along a side do not count as a landing: with a half
// width of 10 the point must lie less than 9.5 from the middle.
constexpr float kLandingInset = 0.5f;
// Applied once per update while no ground is remembered; after 100 such updates about 37% of the
// old ground velocity is left.
constexpr float kGroundVelocityDecay = 0.99f;
constexpr float kAirBrake = 0.8f;
// Share of the old sideways speed that a walking step keeps. From rest with a target of 250 the
// speed goes 50, 90, 122 and so closes in on the target without jumping to it.
constexpr float kWalkKeep = 0.8f;
constexpr float kSwimKeep = 0.9f;
// Every walking step nudges the body sideways, so it slides off an edge it is stuck on.
constexpr float kNudge = 0.01f;
constexpr float kPushLimit = 15.0f;
constexpr float kJumpReactionLimit = 170.0f;
constexpr float kJumpExtra = 10.0f;
// With the default jump strength of 160, each lifting step adds an impulse of 32.
constexpr float kJumpLiftShare = 0.2f;
constexpr int kStrokeSteps = 20;
constexpr float kWalkArrival = 9.0f;
constexpr float kBuoyancy = 0.9f;
constexpr float kAimStart = 50.0f;
constexpr float kSpeechDepth = 4.0f;

// nearbyObjects returns a reference, so the empty list it hands out must outlive the call.
const std::vector<SceneObject*> kNobodyNearby;

// The user pointer is untyped and null for a body of no scene object, so callers test the result
// before using it.
SceneObject* ownerOf(const btCollisionObject* body)
{
    return static_cast<SceneObject*>(body->getUserPointer());
}
} // namespace

// The kind argument is ignored: the base always receives kKindPlayer. The inventory gets `this`
// while the constructor is still running, before the body is set up below.
Player::Player(PhysicsObject* physics, GraphicsObject* graphics, int)
    : SceneObject(physics, graphics, kKindPlayer), inventory(new Inventory(this, kInventoryCapacity))
{
    contactSounds = false;
    // Counts as a jump just made, so a fresh jump has to wait until more than kJumpSteps steps
    // have passed.
    lastJumpTick = now();
    if (physics)
    {
        physics->collectContacts = true;
        physics->buoyancy = kBuoyancy;
        btRigidBody* body = physics->body;
        // Play happens in the x-y plane; a zero z factor keeps contacts from pushing the body out
        // of it.
        body->setLinearFactor(btVector3(1, 1, 0));
        // Contacts and impulses cannot turn the body. scanContacts relies on this when it takes
        // local x as sideways and local y as height.
        body->setAngularFactor(0);
        // Bullet does not wake a sleeping body when its velocity is set directly, so the character
        // must never fall asleep or the movement flags would have no effect.
        body->setActivationState(DISABLE_DEACTIVATION);
        aimPoint = origin() + btVector3(kAimStart, 0, 0);
    }
    if (graphics)
        graphics->setCastsShadow(0);
}

Player::~Player()
{
    if (SoundManager::exists())
        SoundManager::getInstance()->haltOwner(soundOwnerOf(this));
    delete inventory;
    inventory = nullptr;
    removeSpeech();
    // This is a plain pointer that would dangle after the delete; it is left alone when another
    // player has become the current one.
    if (SceneManager::exists() && SceneManager::getInstance()->currentPlayer == this)
        SceneManager::getInstance()->currentPlayer = nullptr;
}

int Player::now()
{
    return physicsModule ? physicsModule->stepCount : 0;
}

// Multiplies by a rotation stored as three rows of four floats, so indices 3, 7 and 11 are
// skipped. Without a physics module the identity is used and v comes back unchanged.
btVector3 Player::toWorld(const btVector3& v)
{
    static const float kUpright[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const float* r = physicsModule ? physicsModule->orientation : kUpright;
    return btVector3(r[0] * v.x() + r[1] * v.y() + r[2] * v.z(), r[4] * v.x() + r[5] * v.y() + r[6] * v.z(),
                     r[8] * v.x() + r[9] * v.y() + r[10] * v.z());
}

float Player::angleFromUp(const btVector3& d)
{
    float length = d.length();
    if (length <= 1e-6f)
        return 0.0f;
    // The clamp guards against rounding: a ratio a hair above 1 would make acos return NaN. For d
    // = (1, 0) the angle is pi/2 and comes back as -1.571, for (-1, 0) as +1.571, and straight
    // down gives +pi.
    float angle = std::acos(std::max(-1.0f, std::min(1.0f, d.y() / length)));
    return d.x() > 0 ? -angle : angle;
}

btVector3 Player::origin() const
{
    return physics ? physics->body->getWorldTransform().getOrigin() : btVector3(0, 0, 0);
}

const std::vector<SceneObject*>& Player::nearbyObjects() const
{
    return kNobodyNearby;
}

Hands* Player::hands() const
{
    EqItem* item = inventory ? inventory->current : nullptr;
    // The kind tag stands in for a dynamic cast, so no other item class may report Hands::kKind.
    return item && item->getKind() == Hands::kKind ? static_cast<Hands*>(item) : nullptr;
}

bool Player::carriesFloatingLoad() const
{
    Hands* held = hands();
    SceneObject* load = held ? held->heldObject : nullptr;
    // The order of the tests matters: a non-null load implies that held is non-null, so
    // held->joint can be read.
    return load && held->joint && load->physics && load->physics->kind == 2 && !load->physics->isStatic();
}

void Player::save(std::ostream& out) const
{
    SceneObject::save(out);
    statistics.save(out);
}

SceneObject* Player::read(std::istream& in, PhysicsObject* physics, GraphicsObject* graphics, int kind)
{
    // Parsed before the player is created, so a corrupted record throws with no half-built player
    // to clean up. The base part that save wrote first is not read here; its body, drawing and
    // kind arrive as arguments.
    PlayerStatistics statistics = PlayerStatistics::read(in);
    auto* player = new Player(physics, graphics, kind);
    player->setStatistics(statistics);
    return player;
}

void Player::setStatistics(const PlayerStatistics& newStatistics)
{
    statistics = newStatistics;
}

void Player::damage(int amount)
{
    // With armour 50 a hit of 25 takes 12.5, so health 100 becomes 87. A result of -0.5 becomes 0,
    // which update still treats as alive; death itself waits for the next update.
    statistics.health = static_cast<int32_t>(statistics.health - (1.0f - statistics.armour / 100.0f) * amount);
}

// Half the x extent of the body's world bounding box. There is no null check, so callers make sure
// that a body exists.
float Player::halfWidth() const
{
    btVector3 low, high;
    physics->body->getAabb(low, high);
    return (high.x() - low.x()) / 2;
}

// Calls visit for each point of the contacts that can carry or block the character. A false from
// visit ends the whole walk, not just the current manifold.
template <typename Visit> void Player::forEachFootingContact(Visit visit)
{
    btRigidBody* mine = physics->body;
    for (btPersistentManifold* manifold : physics->contacts)
    {
        // Bullet may list this body on either side of a manifold. The flag tells visitors whether
        // point A or point B is their own and which way the normal runs.
        bool firstIsMine = manifold->getBody0() == mine;
        const btCollisionObject* other = firstIsMine ? manifold->getBody1() : manifold->getBody0();
        assert(ownerOf(firstIsMine ? manifold->getBody0() : manifold->getBody1()) == this && "me==this");
        SceneObject* otherObject = ownerOf(other);
        // Bodies without contact response let others pass through them, so they can neither carry
        // nor block. Bodies of physics kind 2 are left out as well.
        if (!other->hasContactResponse() || !otherObject || !otherObject->physics || otherObject->physics->kind == 2)
            continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i)
            if (!visit(manifold, manifold->getContactPoint(i), firstIsMine, otherObject))
                return;
    }
}

void Player::scanContacts()
{
    leftFree = rightFree = true;
    const float half = halfWidth();
    bool found = false;
    forEachFootingContact(
        [&](btPersistentManifold*, const btManifoldPoint& point, bool firstIsMine, SceneObject* other) {
            const btVector3& local = firstIsMine ? point.m_localPointA : point.m_localPointB;
            const float d = point.getDistance();
            btRigidBody* otherBody = other->physics->body;
            // Only bodies of zero inverse mass block a side; movable ones can be walked into and
            // pushed.
            if (otherBody->getInvMass() == 0 && d <= kContactTolerance)
            {
                // Within one unit of the left edge: with a half width of 10 that means x below -9,
                // and the mirrored test below means x above 9. Each hit frees the opposite side,
                // so the last wall point visited decides.
                if (local.x() < 1 - half)
                {
                    leftFree = false;
                    rightFree = true;
                }
                if (local.x() > half - 1)
                {
                    leftFree = true;
                    rightFree = false;
                }
            }
            // With a half width of 10 the ground must lie within 9.5 of the middle, so a point
            // between 9 and 9.5 can count both as wall and as ground.
            if (d <= kContactTolerance && local.y() < 0 && std::fabs(local.x()) < kGroundSpan * half)
            {
                groundObject = rememberedGround = other;
                const btVector3& otherLocal = firstIsMine ? point.m_localPointB : point.m_localPointA;
                // Turned into world axes but still measured from the ground body's origin, which
                // is the form that getVelocityInLocalPoint and applyImpulse expect.
                groundContact = otherBody->getWorldTransform().getBasis() * otherLocal;
                groundVelocity = otherBody->getVelocityInLocalPoint(groundContact);
                groundVelocity.setZ(0);
                lastGroundTick = now();
                // The normal points from the second body to the first.
                groundNormal = firstIsMine ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                found = true;
                // Ends the walk at the first ground point, so contacts after it no longer touch
                // the side flags.
                return false;
            }
            return true;
        });
    if (found)
        return;
    // The current ground goes at once, while the remembered one stays for up to kGroundMemory
    // steps: a gap of 17 still allows a jump, 18 does not. It is also dropped as soon as the scene
    // no longer lists it, since jump dereferences it.
    groundObject = nullptr;
    if (now() - lastGroundTick >= kGroundMemory + 1)
        rememberedGround = nullptr;
    else if (rememberedGround && !SceneManager::getInstance()->hasObject(rememberedGround))
        rememberedGround = nullptr;
}

// Gives the largest impulse of a single point under the body, not the sum over all points, and 0
// without a body or a landing contact.
float Player::getLandingImpulse()
{
    if (!physics)
        return 0.0f;
    const float half = halfWidth();
    float strongest = 0.0f;
    forEachFootingContact([&](btPersistentManifold*, const btManifoldPoint& point, bool firstIsMine, SceneObject*) {
        const btVector3& local = firstIsMine ? point.m_localPointA : point.m_localPointB;
        if (point.getDistance() <= kLandingReach && local.y() < 0 && std::fabs(local.x()) < half - kLandingInset)
            strongest = std::max(strongest, point.getAppliedImpulse());
        return true;
    });
    return strongest;
}

void Player::update()
{
    SceneObject::update();
    // The base update may already have removed the object, and everything below needs a body.
    if (isRemoved() || !physics)
        return;
    // Runs before the scan, so it goes by the ground remembered from the previous update; a new
    // contact then overwrites the faded value.
    if (!rememberedGround)
        groundVelocity *= kGroundVelocityDecay;
    scanContacts();
    // A zero vector means that no walk is wanted. This comes before moveByFlags so that the flags
    // it sets take effect in the same update.
    if (!walkTarget.isZero())
        walkTo(walkTarget);
    if (statistics.health < 0)
    {
        if (!dying)
            die();
        return;
    }
    speak();
    moveByFlags();
    useItem();
    if (inventory && inventory->current)
        inventory->current->update();
}

void Player::speak()
{
    // Zero means that the next line is due, and a negative timer means silence. A line of duration
    // 3 is lowered to 2 in the update that shows it and is replaced three updates later. With an
    // empty queue the idle line is shown once and the timer drops to -1, where it no longer
    // triggers.
    if (textTimer == 0)
    {
        if (!lines.empty())
        {
            std::pair<std::string, int> line = lines.front();
            lines.pop_front();
            showLine(line.first);
            textTimer = line.second;
        }
        else
            showLine(idleLine);
    }
    --textTimer;
}

void Player::moveByFlags()
{
    // In water the flags become strokes and the braking below is skipped. In both branches up wins
    // over down and left over right when both are set.
    if (waterCounter != 0)
    {
        if (flags & kUp)
            swimUp();
        else if (flags & kDown)
            swimDown();
        if (flags & kLeft)
            swimLeft();
        else if (flags & kRight)
            swimRight();
        return;
    }
    if (flags & kUp)
        jump();
    else if (flags & kDown)
        moveDown();
    if (flags & kLeft)
        moveLeft();
    else if (flags & kRight)
        moveRight();
    else if (!carriesFloatingLoad())
    {
        btRigidBody* body = physics->body;
        btVector3 velocity = body->getLinearVelocity();
        // With no side key held, a standing character takes on the ground's speed at once and so
        // rides a moving platform. In the air 100 fades to 80, then 64. The vertical speed is
        // kept, so falls and jumps go on.
        if (groundObject)
            body->setLinearVelocity(btVector3(groundVelocity.x(), velocity.y(), 0));
        else
            body->setLinearVelocity(btVector3(velocity.x() * kAirBrake, velocity.y(), velocity.z() * kAirBrake));
    }
}

void Player::useItem()
{
    EqItem* item = inventory ? inventory->current : nullptr;
    if (!(flags & (kPrimaryButton | kSecondaryButton)) || !item)
        return;
    btVector3 here = origin();
    // Either button leads to the same call; the item learns the position and the aim angle but not
    // which button was held.
    item->use(here.x(), here.y(), angleFromUp(aimPoint - here));
}

bool Player::moveDown()
{
    return false;
}

void Player::pushGround(float impulse)
{
    if (!groundObject || !groundObject->physics)
        return;
    btRigidBody* ground = groundObject->physics->body;
    float inverseMass = ground->getInvMass();
    // Light ground would shoot away. An impulse of 20 on a mass of 0.5 would change its speed by
    // 40; dividing by the inverse mass 2 leaves an impulse of 10 and a change of 20. Static ground
    // has inverse mass 0, never enters the branch and so causes no division by zero.
    if (std::fabs(inverseMass * impulse) > kPushLimit)
        impulse /= inverseMass;
    ground->applyImpulse(toWorld(btVector3(impulse, 0, 0)), groundContact);
}

// Refuses only when both the own speed and the speed relative to the ground are past the target.
// On a platform moving at 100, a walker at 300 with target 250 is at 200 relative to it and may
// still accelerate.
bool Player::belowSpeedLimit(float target) const
{
    btRigidBody* body = physics->body;
    float vx = toWorld(body->getLinearVelocity()).x();
    bool beyond = target < 0 ? vx < target : vx > target;
    if (!beyond)
        return true;
    float relative = toWorld(body->getLinearVelocity() - groundVelocity).x();
    return target < 0 ? relative >= target : relative <= target;
}

void Player::steer(float target, bool free, float keep)
{
    btRigidBody* body = physics->body;
    if (free)
    {
        btVector3 velocity = body->getLinearVelocity();
        float vx = toWorld(velocity).x();
        // Only the sideways part is steered toward the target; the vertical speed passes through
        // so that walking does not cancel a jump or a fall.
        body->setLinearVelocity(btVector3(keep * vx + (1 - keep) * target, velocity.y(), keep * velocity.z()));
    }
    btTransform& t = body->getWorldTransform();
    // Moves the transform itself, so the nudge happens even when the side is blocked and the
    // velocity is left alone.
    t.setOrigin(t.getOrigin() + btVector3(target < 0 ? -kNudge : kNudge, 0, 0));
}

bool Player::walk(float side)
{
    // The push that follows comes before the speed check, so a walker already at full speed still
    // pushes the ground.
    const float target = side * statistics.speed;
    // Walking pushes the ground the other way.
    pushGround(-side * 2 * statistics.pushStrength);
    if (!belowSpeedLimit(target))
        return false;
    steer(target, side < 0 ? leftFree : rightFree, kWalkKeep);
    return true;
}

// Unlike walk it pushes no ground and ignores blocked sides, and it gathers speed more slowly:
// from rest with target 250 the first step gives 25 instead of 50.
bool Player::swim(float side)
{
    const float target = side * statistics.speed;
    if (!belowSpeedLimit(target))
        return false;
    steer(target, true, kSwimKeep);
    return true;
}

bool Player::moveLeft()
{
    return walk(-1);
}

bool Player::moveRight()
{
    return walk(1);
}

bool Player::swimLeft()
{
    return swim(-1);
}

bool Player::swimRight()
{
    return swim(1);
}

bool Player::jump()
{
    btRigidBody* body = physics->body;
    // Steps since the last jump or stroke choose the phase: below 10 each call adds lift, from 10
    // to 20 nothing happens, and from 21 on a new jump may start.
    const int dt = now() - lastJumpTick;
    if (dt <= kJumpSteps)
    {
        if (dt >= kJumpLiftSteps)
            return false;
        // Holding the key raises the jump; the ground is forgotten so it cannot start again.
        lastGroundTick = 0;
        body->applyCentralImpulse(toWorld(btVector3(0, statistics.jumpStrength * kJumpLiftShare, 0)));
        return false;
    }
    // Asks for the remembered ground rather than the current one, which allows a jump shortly
    // after leaving a ledge. With neither, a character that holds something jumps off it.
    if (!rememberedGround || !rememberedGround->physics)
    {
        if (Hands* held = hands(); held && held->heldObject)
            held->jumpOff();
        return false;
    }
    swimmingDown = false;
    btRigidBody* ground = rememberedGround->physics->body;
    // On still ground the defaults give 160 + 10 = 170, on a lift rising at 30 they give 200. The
    // vertical speed is replaced, not added to, so an earlier fall does not weaken the jump.
    btVector3 v = toWorld(btVector3(0, ground->getLinearVelocity().y() + statistics.jumpStrength + kJumpExtra, 0));
    btVector3 velocity = body->getLinearVelocity();
    body->setLinearVelocity(btVector3(velocity.x(), v.y(), velocity.z()));
    lastJumpTick = now();
    btVector3 reaction = -0.5f * v;
    // The ground takes half the jump as a kick. For 170 that is 85, which would change a mass of
    // 0.25 by 340; the division makes it 21.25 and the change 85.
    if ((ground->getInvMass() * reaction).length() > kJumpReactionLimit)
        reaction /= ground->getInvMass();
    ground->applyImpulse(reaction, groundContact);
    return true;
}

bool Player::swimUp()
{
    if (groundObject)
        return jump();
    // The tick is shared with jump and swimDown, so any of them delays the next stroke by more
    // than 20 steps.
    if (now() - lastJumpTick <= kStrokeSteps)
        return false;
    swimmingDown = false;
    physics->body->applyCentralImpulse(toWorld(btVector3(0, statistics.jumpStrength + kJumpExtra, 0)));
    lastJumpTick = now();
    return true;
}

bool Player::swimDown()
{
    if (now() - lastJumpTick <= kStrokeSteps)
        return false;
    swimmingDown = true;
    // An impulse, so unlike the start of a jump its effect depends on the body's mass. It lacks
    // kJumpExtra, which makes it weaker than an upward stroke.
    physics->body->applyCentralImpulse(toWorld(btVector3(0, -statistics.jumpStrength, 0)));
    lastJumpTick = now();
    return true;
}

void Player::walkTo(const btVector3& point)
{
    btVector3 here = origin();
    // The distance includes height, so standing right below the point is not an arrival. Arriving
    // clears the target and the flags, which would otherwise keep the character moving.
    if (here.distance(point) < kWalkArrival)
    {
        walkTarget.setZero();
        clearMoveFlags();
        return;
    }
    walkTarget = point;
    // When x is equal neither branch runs and the sideways flags keep their values. A point above
    // sets up, which on land makes the walker jump.
    if (point.x() < here.x())
        flags = (flags | kLeft) & ~kRight;
    else if (point.x() > here.x())
        flags = (flags | kRight) & ~kLeft;
    if (point.y() > here.y())
        flags = (flags | kUp) & ~kDown;
    else
        flags = (flags | kDown) & ~kUp;
}

void Player::die()
{
    // Set first so that update does not start a second death while the object waits for its
    // removal. The removal is deferred because die runs inside this object's own update.
    dying = true;
    removeSpeech();
    breakApart();
    // An object that cannot break (no drawing of pieces) still leaves the scene.
    SceneManager::getInstance()->deleteLater(this);
}

void Player::talk(const std::string& line, int duration)
{
    // Only a silent character is started at once; otherwise the timer of the line being shown
    // would be cut short.
    if (lines.empty() && textTimer < 0)
        textTimer = 0;
    lines.emplace_back(line, duration);
}

void Player::talkNow(const std::string& line, int duration)
{
    // The interrupted line goes to the front before the new one, so the new one ends up ahead of
    // it: new line, old line with its remaining steps, then the rest. The idle line is not queued,
    // as it returns by itself.
    if (speechText && textTimer > 0 && speechText->text != idleLine)
        lines.emplace_front(speechText->text, textTimer);
    lines.emplace_front(line, duration);
    textTimer = 0;
}

void Player::stopTalk()
{
    lines.clear();
    // A value of 0 would make speak show the idle line in the next update.
    textTimer = -1;
    removeSpeech();
}

void Player::releaseHeld(bool silent)
{
    if (Hands* held = hands(); held && held->heldObject)
        held->release(silent);
}

void Player::removeSpeech()
{
    if (!speechText)
        return;
    sceneGraphics::remove(speechText);
    speechText = nullptr;
}

SpeechLayout::Line Player::speechExtent() const
{
    SpeechLayout::Line line;
    if (!speechText || !physics)
        return line;
    // Leaves out speechLift; otherwise the layout would add its last lift to the next measurement.
    const btVector3 at = physics->body->getWorldTransform().getOrigin() + speechOffset;
    line.left = at.x();
    line.right = at.x() + speechText->textWidth;
    line.bottom = at.y();
    return line;
}

void Player::placeSpeech(float lift, bool shown)
{
    if (!speechText)
        return;
    speechText->hidden = !shown;
    // The lift is absolute and the letters move by the difference: from 10 to 15 they rise by 5,
    // and repeating 15 moves nothing.
    const float rise = lift - speechLift;
    if (rise == 0.0f)
        return;
    for (GraphicsObject* letter : speechText->children)
    {
        auto* piece = static_cast<PhysicsGraphicsObject*>(letter);
        piece->localTransform.getOrigin() += btVector3(0, rise, 0);
    }
    speechLift = lift;
}

void Player::showLine(const std::string& line)
{
    removeSpeech();
    if (!physics || line.empty())
        return;
    auto* text = new Text(line, 0, 0, 0, 1, 1, 1);
    const float parallax = graphics ? graphics->parallax() : 1.0f;
    btVector3 low, high;
    // Bounds under the identity transform are relative to the body, as the offset must be. For a
    // body from -10 to 10 and a text 40 wide, the text starts at -10 and its middle stands over
    // the right edge at 10.
    physics->body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 offset(high.x() - text->textWidth / 2, high.y(), 0);
    speechOffset = offset;
    speechLift = 0.0f;
    // Each letter becomes a piece that follows the body, unlit and casting no shadow.
    std::vector<GraphicsObject*> letters;
    // Empties the text's own list so that it can be refilled with pieces while the old letters are
    // walked and deleted.
    letters.swap(text->children);
    for (GraphicsObject* letter : letters)
    {
        auto* glyph = static_cast<GraphicsObjecte*>(letter);
        PolygonData data = glyph->getPolygonData();
        data.depth = kSpeechDepth;
        data.parallax = parallax;
        auto* piece = new PhysicsGraphicsObject(data, physics);
        piece->unlit = true;
        piece->setCastsShadow(0);
        piece->setDepth(kSpeechDepth);
        btTransform place = btTransform::getIdentity();
        place.setOrigin(glyph->getOrigin().getOrigin() + offset);
        piece->setTransform(place);
        text->children.push_back(piece);
        delete letter;
    }
    text->depth = kSpeechDepth;
    // Added only after the exchange, so the scene graphics never receive letters that are about to
    // be deleted.
    sceneGraphics::add(text);
    speechText = text;
}
