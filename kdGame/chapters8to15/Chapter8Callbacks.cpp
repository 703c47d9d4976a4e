/*
 * Drives chapter 8 through script handlers that pass control on by starting the next script by
 * name. CH8WON leads to the ghost, the ghost's last arrival starts the rest count, and the full
 * count starts the sequence that creates THING and gives it the controls. Handlers that move
 * something do one small step per call and look their objects up by name again, so progress lives
 * outside them: in levelState cells, in the ghost's name and in an enemy's state. The gadgets work
 * apart from that chain.
 */
#include "chapters8to15/Chapter8Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/LockedCamera.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"
#include "sound/SoundManager.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

// Chapter 8: the wave of enemies that trails the player, the ghost's walk and talk, the long rest
// that turns the player into THING, THING steered by the pointer to the end; and the gadgets: the
// released joint, the heavy pad, the teleporter, the shield and the shuttling platforms.

namespace {
// The wave is over: followers walk back to SPAWN.
int32_t& waveWon = levelState[0];
// Steps in a row the player has kept still.
int32_t& stillSteps = levelState[1];
// THING's checkpoint: an index into kCheckpoints.
int32_t& checkpoint = levelState[5];

// The wave.
constexpr int kWaveSize = 6;
constexpr float kWaveSpacing = 20.0f;
constexpr float kWaveSpeed = 500.0f;
constexpr float kWavePush = 12.0f;
// One bite outweighs the player's default health.
constexpr float kWaveBite = 101.0f;
// A follower turns to hunt once the player is no more than this far to its left.
constexpr float kHuntReach = 100.0f;
// Followers keep about this far to the player's right, never passing W2 plus kFollowBound.
constexpr float kTrailDistance = 300.0f;
constexpr float kFollowBound = 250.0f;

// The rest that starts the player's change, and THING.
constexpr int kRestSteps = 800;
// Only these three flags reset the rest count; any other flag leaves it running.
constexpr uint32_t kRestBreakers = Player::kLeft | Player::kUp | Player::kRight;
constexpr float kThingRadius = 10.0f;
constexpr float kThingAbovePlayer = 30.0f;
constexpr int kThingPhysicsKind = 4;
constexpr float kThingZoom = 1.5f;
// THING covers this share of the way to the pointer each step.
constexpr float kThingPull = 0.02f;
constexpr float kCheckpointReach = 150.0f;
// Ordered by the index kept in the checkpoint cell. The loop in recordCheckpoint and the range
// test in returnToCheckpoint both write out the 3, so a new entry needs both changed.
const char* const kCheckpoints[] = {"THINGPOS", "THINGPOS1", "THINGPOS2"};

// The gadgets.
constexpr int kReleaseJoints = 2;
constexpr float kLightBody = 0.5f;
// Must stay at or above kLightBody, or a body already made heavy would count as light and be set
// again on each run.
constexpr float kHeavyMass = 1.7f;
constexpr int kShieldDamage = 101;
constexpr int kFullVolume = 128;

constexpr SpokenLine kWonLines[] = {{0, 130}, {218, 180}, {0, 30}, {219, 180}};
constexpr SpokenLine kChangeLines[] = {{236, 180}, {0, 60}, {237, 180}, {0, 10}, {238, 280}};
// Starts together with kPlayerTalk, and the gaps (text 0) make the two take turns. The player's
// first pair ends at 180 + 30 + 180 = 390 and the ghost begins at 440; the ghost's pair ends at
// 830, just when the player's 440 gap runs out. Changing one duration shifts all later turns, so
// both tables must be changed together.
constexpr SpokenLine kGhostTalk[] = {{0, 440}, {222, 180}, {0, 30},  {223, 180}, {0, 440}, {226, 180},
                                     {0, 30},  {227, 180}, {0, 440}, {230, 180}, {0, 30},  {231, 180}};
constexpr SpokenLine kPlayerTalk[] = {{220, 180}, {0, 30},    {221, 180}, {0, 440},   {224, 180},
                                      {0, 30},    {225, 180}, {0, 440},   {228, 180}, {0, 30},
                                      {229, 180}, {0, 440},   {232, 180}, {0, 30},    {233, 180}};
constexpr SpokenLine kGhostLeaves[] = {{234, 120}};
constexpr SpokenLine kPlayerWaits[] = {{235, 180}};

// What reaching a waypoint sets off besides the renaming; arrive() carries it out.
enum class Arrival
{
    None,
    Talk,
    GhostLeaves,
    RestBegins,
};

// The ghost's walk: its name is its state, and arriving renames it.
struct GhostLeg
{
    const char* state;
    const char* waypoint;
    float step;
    Arrival arrival;
    const char* next;
};

// Each row's next must equal the state of the row that follows, or the walk stops there. GHOST8
// has no row, so a ghost with that name matches nothing and stays put, which also keeps RestBegins
// from firing twice.
constexpr GhostLeg kGhostWalk[] = {
    {"GHOST2", "W2", 1.5f, Arrival::Talk, "GHOST3"},        {"GHOST3", "W3", 0.5f, Arrival::None, "GHOST4"},
    {"GHOST4", "W4", 0.5f, Arrival::None, "GHOST5"},        {"GHOST5", "W5", 0.5f, Arrival::None, "GHOST6"},
    {"GHOST6", "W6", 0.5f, Arrival::GhostLeaves, "GHOST7"}, {"GHOST7", "W7", 2.5f, Arrival::RestBegins, "GHOST8"},
};

// One shuttling platform: its two markers, the cell that holds its direction, its step.
struct Shuttle
{
    const char* first;
    const char* second;
    // A reference into levelState, so flipping it changes the level's cell: 0 heads for first,
    // anything else for second.
    int32_t& towardSecond;
    float step;
};

// Cells 2 to 4 are taken here; 0, 1 and 5 belong to waveWon, stillSteps and checkpoint, so the
// indices must not overlap.
Shuttle kShuttles[] = {
    {"S1A", "S1B", levelState[2], 1.4f},
    {"S2A", "S2B", levelState[3], 1.0f},
    {"S3A", "S3B", levelState[4], 1.4f},
};

void arrive(SceneObject* ghost, Arrival arrival)
{
    switch (arrival)
    {
    case Arrival::None:
        break;
    case Arrival::Talk:
        // The ghost's lines go to its own queue while sayLines speaks for the player, so both run
        // side by side.
        queueLines(ghost->asPlayer(), kGhostTalk);
        sayLines(kPlayerTalk);
        break;
    case Arrival::GhostLeaves:
        queueLines(ghost->asPlayer(), kGhostLeaves);
        break;
    case Arrival::RestBegins:
        sayLines(kPlayerWaits);
        startGlobalScript("CH8CHECKFORREST");
        break;
    }
}

// The follower's waypoint x: about kTrailDistance right of the player, less when the player comes
// toward it, never right of where the follower stands nor left of the bound beside W2.
float trailX(float enemyX, float playerX, float playerSpeed, const SceneObject* limit)
{
    const float bound = bodyOf(limit) ? bodyOrigin(limit).x() + kFollowBound : -std::numeric_limits<float>::infinity();
    // With the player at 400 moving at 50 and W2 at 300, the bound is 550 and the trail point 400
    // + 300 - 50 = 650, so a follower at 1000 heads for 650. One already at 600 gets 600, as the
    // outer min never sends it right. The speed counts without its sign, so moving either way
    // shortens the distance.
    return std::min(enemyX, std::max(bound, playerX + kTrailDistance - std::fabs(playerSpeed)));
}

// Returns an orb that is not yet in the scene; the caller places it and adds it.
SceneObject* createThing()
{
    SceneObject* thing = createGlowingOrb(kThingRadius);
    thing->addAddition(new ObjectNameAdd("THING"));
    thing->physics->kind = kThingPhysicsKind;
    if (auto* glow = firstEmitterOf(thing))
    {
        const float start[4] = {0.0f, 0.3f, 0.0f, 0.0f};
        const float end[4] = {0.1f, 0.1f, 1.0f, 0.0f};
        std::copy(start, start + 4, glow->properties.startColor);
        std::copy(end, end + 4, glow->properties.endColor);
        glow->properties.rate = 1.36f;
    }
    return thing;
}

// THING's first step as the player: the controls, its music and its own camera.
void takeControl(SceneObject* thing)
{
    // onCH8CONTROLTHING tells by this that the handover is done, so it is set first, before the
    // early return for a game without graphics.
    SceneManager::getInstance()->currentPlayer = thing;
    if (SoundManager::exists())
        SoundManager::getInstance()->playMusic("creepy6.ogg");
    if (!GraphicsModule::exists())
        return;
    auto* camera = new LockedCamera(thing, kThingZoom);
    camera->mouseLead = 0;
    GraphicsModule::getInstance()->setCamera(camera);
}

void recordCheckpoint(SceneObject* thing)
{
    const btVector3 at = bodyOrigin(thing);
    // Starts at 1 because index 0 is the fallback and needs no recording. The first mark within
    // reach wins, and nothing compares it with the stored index, so going back near THINGPOS1
    // after THINGPOS2 makes 1 the checkpoint again.
    for (int i = 1; i < 3; ++i)
    {
        SceneObject* mark = findNamed(kCheckpoints[i]);
        if (bodyOf(mark) && at.distance(bodyOrigin(mark)) < kCheckpointReach)
        {
            checkpoint = i;
            return;
        }
    }
}

// Back to the checkpoint; a missing one falls back to the first, and without that THING stays.
void returnToCheckpoint(SceneObject* thing)
{
    // The cell is a plain integer, so a value outside the table is read as 0 rather than used as
    // an index.
    const int index = checkpoint >= 0 && checkpoint < 3 ? checkpoint : 0;
    SceneObject* mark = findNamed(kCheckpoints[index]);
    if (!bodyOf(mark))
        mark = findNamed(kCheckpoints[0]);
    if (!bodyOf(mark))
        return;
    startGlobalScript("LOCK SOUND kick.wav REMOVESCRIPT");
    const btVector3 back = bodyOrigin(mark);
    placeBody(thing, back);
    if (GraphicsModule::exists())
        if (Camera* camera = GraphicsModule::getInstance()->camera)
        {
            // The camera jumps along with THING instead of having to travel back from where it
            // was.
            camera->setX(back.x());
            camera->setY(back.y());
        }
}

void steerTowardAim(SceneObject* thing)
{
    Player* orb = thing->asPlayer();
    if (!orb)
        return;
    const btVector3 aim(orb->aimPoint.x(), orb->aimPoint.y(), 0);
    // The step shrinks with the distance: 200 away gives 0.02 * 200 = 4, 50 away gives 1, so THING
    // slows down as it nears the pointer. At distance 0 there is no direction to move in and the
    // call is skipped.
    const float d = bodyOrigin(thing).distance(aim);
    if (d > 0)
        thing->physics->moveTowards(aim.x(), aim.y(), kThingPull * d);
}

// REL's first joint while REL holds at least two, else null.
btTypedConstraint* releasableJoint()
{
    SceneObject* rel = findNamed("REL");
    return jointCount(rel) >= kReleaseJoints ? bodyOf(rel)->getConstraintRef(0) : nullptr;
}

SoundSourceAdd* hummOf(SceneObject* shield)
{
    // The cast relies on kType identifying the class; the result is null when the shield has no
    // sound source.
    return static_cast<SoundSourceAdd*>(shield->getAddition(SoundSourceAdd::kType));
}

void setShieldParticles(SceneObject* shield, float rate)
{
    if (auto* glow = firstEmitterOf(shield))
        glow->properties.rate = rate;
}

void shuttle(SceneObject* platform, Shuttle& line)
{
    SceneObject* first = findNamed(line.first);
    SceneObject* second = findNamed(line.second);
    if (!bodyOf(first) || !bodyOf(second) || !bodyOf(platform))
        return;
    const btVector3 goal = bodyOrigin(line.towardSecond ? second : first);
    // Turns round only on arrival, so the next call heads for the other marker.
    if (platform->physics->moveTowards(goal.x(), goal.y(), line.step))
        line.towardSecond = line.towardSecond ? 0 : 1;
}
} // namespace

void onCHAPTER8TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(8);
}

void onCH8GO1(SceneObject*, So_Addition*)
{
    SceneObject* spawn = findNamed("SPAWN");
    if (!bodyOf(spawn))
        return;
    const btVector3 at = bodyOrigin(spawn);
    for (int i = 0; i < kWaveSize; ++i)
    {
        // Six enemies in a row to the right of SPAWN, at offsets 0, 20 and so on up to 100.
        EvilPlayer* enemy = spawnSettledEnemy(at + btVector3(kWaveSpacing * i, 0, 0), kWaveSpeed);
        enemy->state = EvilPlayer::kPatrolling;
        enemy->eyesOn();
        enemy->statistics.pushStrength = kWavePush;
        enemy->statistics.attackDamage = kWaveBite;
        // Every enemy gets a script of its own, which from then on steers it through
        // onCH8ENEMYBEH.
        enemy->addAddition(parseScript("CH8ENEMYBEH"));
    }
    startGlobalScript("LOCK SOUND kick2.wav SOUND anxiety12.wav REMOVESCRIPT");
    sayLines({{215, 180}});
}

void onCH8GO2(SceneObject*, So_Addition*)
{
    sayLines({{216, 180}});
}

void onCH8GO3(SceneObject*, So_Addition*)
{
    sayLines({{217, 180}});
}

void onCH8ENEMYBEH(SceneObject* owner, So_Addition*)
{
    auto* enemy = dynamic_cast<EvilPlayer*>(owner);
    SceneObject* player = currentPlayerObject();
    SceneObject* spawn = findNamed("SPAWN");
    // Hunting is final here: a hunter leaves before the waveWon test, so only followers that never
    // turned are sent home.
    if (!enemy || !bodyOf(enemy) || !bodyOf(player) || !bodyOf(spawn) || enemy->state == EvilPlayer::kHunting)
        return;
    if (waveWon == 1)
    {
        const btVector3 home = bodyOrigin(spawn);
        enemy->state = EvilPlayer::kPatrolling;
        enemy->setWaypoints({btVector3(home.x(), home.y(), 0)});
        return;
    }
    const btVector3 e = bodyOrigin(enemy);
    const btVector3 p = bodyOrigin(player);
    // With the enemy at 500 and the player at 390, 400 > 390 holds and it keeps trailing; at 400
    // it no longer holds and the hunt begins. A player anywhere to the enemy's right also triggers
    // it.
    if (e.x() - kHuntReach > p.x())
    {
        const float x = trailX(e.x(), p.x(), bodyOf(player)->getLinearVelocity().x(), findNamed("W2"));
        enemy->setWaypoints({btVector3(x, p.y(), 0)});
    }
    else
        enemy->state = EvilPlayer::kHunting;
}

void onCH8WON(SceneObject*, So_Addition*)
{
    waveWon = 1;
    // The won lines add up to 130 + 180 + 30 + 180 = 520, less than the 600 delay before the ghost
    // is called; keep that in mind when changing either.
    startGlobalScript("LOCK SOUND anxiety1.wav DELAY 600 CH8GHOSTHELP REMOVESCRIPT");
    sayLines(kWonLines);
}

void onCH8GHOSTHELP(SceneObject*, So_Addition*)
{
    SceneObject* ghost = createGhost();
    // The first state in kGhostWalk; under another name the ghost would never set off.
    ghost->addAddition(new ObjectNameAdd("GHOST2"));
    ghost->addAddition(parseScript("CH8GHOST"));
    if (SceneObject* start = findNamed("W1"); bodyOf(start))
        placeBody(ghost, bodyOrigin(start));
    SceneManager::getInstance()->addObject(ghost);
}

void onCH8GHOST(SceneObject* ghost, So_Addition*)
{
    ObjectNameAdd* name = nameOf(ghost);
    if (!name || !bodyOf(ghost))
        return;
    const std::string state = name->getName();
    for (const GhostLeg& leg : kGhostWalk)
    {
        if (state != leg.state)
            continue;
        // A missing waypoint counts as reached, so the walk and the rest after it still come.
        SceneObject* waypoint = findNamed(leg.waypoint);
        const btVector3 goal = bodyOrigin(waypoint);
        if (!bodyOf(waypoint) || ghost->physics->moveTowards(goal.x(), goal.y(), leg.step))
        {
            // Renaming moves the walk on to the next row, and the return below keeps it to one leg
            // per call.
            name->setName(leg.next);
            arrive(ghost, leg.arrival);
        }
        return;
    }
}

void onCH8CHECKFORREST(SceneObject*, So_Addition* element)
{
    Player* player = currentCharacter();
    if (!player)
        return;
    // Tested before counting, so the change starts on the run after the 800th still one. Ending
    // the script here keeps it from starting again, since the count stays at 800.
    if (stillSteps == kRestSteps)
    {
        startGlobalScript("LOCK CH8STARTMED REMOVESCRIPT");
        endGlobalScript(element);
        return;
    }
    stillSteps = (player->flags & kRestBreakers) ? 0 : stillSteps + 1;
}

void onCH8STARTMED(SceneObject*, So_Addition*)
{
    if (!currentCharacter())
        return;
    sayLines(kChangeLines);
    // Counted in delays, THING appears at 500, the fade to black comes at 700, the return to
    // normal at 900, and control passes at 1000. CH8CREATETHING has to precede CH8CONTROLTHINGI,
    // which needs a THING to find.
    startGlobalScript("LOCK LOCKMOVEMENT SOUND mystery.wav DELAY 500 CH8CREATETHING DELAY 200 FADEALLTOBLACK DELAY "
                      "200 FADENORMAL DELAY 100 CH8CONTROLTHINGI UNLOCKMOVEMENT");
}

void onCH8CREATETHING(SceneObject*, So_Addition*)
{
    SceneObject* thing = createThing();
    if (SceneObject* player = currentPlayerObject(); bodyOf(player))
    {
        const btVector3 at = bodyOrigin(player);
        placeBody(thing, btVector3(at.x(), at.y() + kThingAbovePlayer, at.z()));
    }
    SceneManager::getInstance()->addObject(thing);
}

void onCH8CONTROLTHINGI(SceneObject*, So_Addition*)
{
    // Steering gets a global script of its own, so it can go on repeating after the sequence that
    // called this word has moved on.
    startGlobalScript("CH8CONTROLTHING");
}

void onCH8CONTROLTHING(SceneObject*, So_Addition* element)
{
    SceneObject* thing = findNamed("THING");
    if (!bodyOf(thing))
        return;
    if (currentPlayerObject() != thing)
    {
        // The handover takes a whole run; contacts and steering are first looked at on the next
        // one.
        takeControl(thing);
        return;
    }
    recordCheckpoint(thing);
    // The end wins over a wall touched in the same step.
    if (thing->isTouching("ENEMY"))
    {
        startGlobalScript("LOCK CH8END REMOVESCRIPT");
        endGlobalScript(element);
    }
    else if (thing->hasContact())
        returnToCheckpoint(thing);
    else
        steerTowardAim(thing);
}

void onCH8BUREL(SceneObject*, So_Addition*)
{
    btTypedConstraint* joint = releasableJoint();
    // While the joint is already released, another call does nothing, so no second restore script
    // is queued within the 30 steps.
    if (!joint || !joint->isEnabled())
        return;
    joint->setEnabled(false);
    startGlobalScript("LOCK DELAY 30 CH8BUUNREL REMOVESCRIPT");
}

void onCH8BUUNREL(SceneObject*, So_Addition*)
{
    if (btTypedConstraint* joint = releasableJoint())
        joint->setEnabled(true);
}

void onCH8MASSUP(SceneObject* owner, So_Addition*)
{
    if (!bodyOf(owner))
        return;
    for (btPersistentManifold* manifold : owner->physics->contacts)
    {
        // Bullet keeps a manifold while two bounding boxes overlap, so one without contact points
        // is not a touch.
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* other =
            manifold->getBody0() == owner->physics->body ? manifold->getBody1() : manifold->getBody0();
        const btRigidBody* body = btRigidBody::upcast(other);
        // Bodies without contact response are passed over, and so are static ones, whose inverse
        // mass of 0 would make the division below meaningless.
        if (!body || !other->hasContactResponse() || body->getInvMass() == 0)
            continue;
        // A body of mass 0.4 is raised to 1.7 and fails this test from then on; one of exactly 0.5
        // is left alone.
        if (1.0f / body->getInvMass() < kLightBody)
            setBodyMass(static_cast<SceneObject*>(other->getUserPointer()), kHeavyMass);
    }
}

void onCH8TEL(SceneObject* owner, So_Addition*)
{
    SceneObject* exit = findNamed("TELREST");
    if (!teleportToucher(owner, exit))
        return;
    playPassSound(bodyOrigin(owner));
    playPassSound(bodyOrigin(exit));
}

void onCH8SETSHIELD(SceneObject*, So_Addition*)
{
    SceneObject* shield = findNamed("SHIELD");
    if (!shield)
        return;
    setShieldParticles(shield, 1);
    // The DamageAdd doubles as the mark that the shield is on: the sound and the damage come once,
    // while repeated calls only set the particle rate and the volume again.
    if (!shield->getAddition(DamageAdd::kType))
    {
        playElectroSound(shield);
        shield->addAddition(new DamageAdd(kShieldDamage, 0));
    }
    if (SoundSourceAdd* hum = hummOf(shield))
        hum->setVolume(kFullVolume);
}

void onCH8UNSHIELD(SceneObject*, So_Addition*)
{
    SceneObject* shield = findNamed("SHIELD");
    if (!shield)
        return;
    setShieldParticles(shield, 0);
    if (So_Addition* damage = shield->getAddition(DamageAdd::kType))
    {
        startGlobalScript("LOCK SOUND electroend.wav REMOVESCRIPT");
        shield->removeAddition(damage);
    }
    // Silenced rather than removed, so CH8SETSHIELD can turn the same source up again.
    if (SoundSourceAdd* hum = hummOf(shield))
        hum->setVolume(0);
}

void onCH8S1(SceneObject* owner, So_Addition*)
{
    shuttle(owner, kShuttles[0]);
}

void onCH8S2(SceneObject* owner, So_Addition*)
{
    shuttle(owner, kShuttles[1]);
}

void onCH8S3(SceneObject* owner, So_Addition*)
{
    shuttle(owner, kShuttles[2]);
}
