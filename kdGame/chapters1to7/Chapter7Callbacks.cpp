/*
 * Runs the chapter's set pieces as script words that start one another through startGlobalScript.
 * A trigger such as onCH7LOCKMECH, onCH7WYTEL or onCH7UNTRAP does its one-time work and starts a
 * moving word, which slides its objects a little at each call and removes its own script element
 * on arrival or when a body is missing. Two things persist between calls: the lift's target in the
 * level state, and the ghost's name, which tells which leg of its walk it is on.
 */
#include "chapters1to7/Chapter7Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "core/EngineRandom.h"
#include "core/Language.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <string>
#include <vector>

// Chapter 7: the teleporters, the lock of four pieces on their switches, the second switch, the
// lift, the enemies, the trap and the ghost that leads the player out of it.

namespace {
// The lift's target: 0 the low position, 1 the high one.
int32_t& liftHigh = levelState[0];

// A piece counts as on its switch strictly within this distance.
constexpr float kOnSwitch = 10.0f;
// Low enough that one missing pair spoils the sum in onCH7LOCKMECH: three pieces in place and one
// missing give -97, not 4.
constexpr int kNotThere = -100;

// Needs a body that is not null; callers check bodyOf first.
btVector3 originOf(const btRigidBody* body)
{
    return body->getWorldTransform().getOrigin();
}

// The target's position is read afresh at each call, so a moving target is followed. A target
// without a body counts as not reached.
bool slideTowardObject(SceneObject* object, SceneObject* target, float step)
{
    btRigidBody* to = bodyOf(target);
    if (!to)
        return false;
    const btVector3 at = originOf(to);
    return slideToward(object, at.x(), at.y(), step);
}

// Takes off one damage addition per call and does nothing when the object or the addition is
// absent.
void removeDamage(const char* name)
{
    SceneObject* object = findNamed(name);
    if (So_Addition* damage = object ? object->getAddition(DamageAdd::kType) : nullptr)
        object->removeAddition(damage);
}

// 1 when the piece now rests within reach of its switch, 0 when not, -100 when either is missing;
// a change across this step clicks.
int sweetOnSwitch(const char* switchName, const char* pieceName)
{
    SceneObject* switchObject = findNamed(switchName);
    SceneObject* piece = findNamed(pieceName);
    if (!bodyOf(switchObject) || !bodyOf(piece))
        return kNotThere;
    // The earlier state comes from the physics' previous transforms, so no flag has to be kept. A
    // distance of 12 before and 9 now plays switch.wav, while a distance of exactly 10 counts as
    // off.
    const bool wasOn = switchObject->physics->previousTransform.getOrigin().distance(
                           piece->physics->previousTransform.getOrigin()) < kOnSwitch;
    const bool isOn = originOf(bodyOf(switchObject)).distance(originOf(bodyOf(piece))) < kOnSwitch;
    if (wasOn && !isOn)
        startGlobalScript("LOCK SOUND switchoff.wav REMOVESCRIPT");
    if (isOn && !wasOn)
        startGlobalScript("LOCK SOUND switch.wav REMOVESCRIPT");
    return isOn ? 1 : 0;
}

void teleport(SceneObject* pad, const char* destination)
{
    teleportToucher(pad, findNamed(destination));
}

// An enemy at the point, walking its waypoints, in the scene.
EvilPlayer* spawnEnemy(float x, float y, std::vector<btVector3> waypoints)
{
    // The caller still has to hand the enemy to addObject, which lets onCH7UNTRAP set the jump
    // strength first.
    auto* enemy = new EvilPlayer();
    enemy->physics->body->getWorldTransform().setOrigin(btVector3(x, y, 0));
    enemy->setWaypoints(std::move(waypoints));
    return enemy;
}

constexpr SpokenLine kTrappedLines[] = {{0, 120}, {194, 180}, {0, 30}, {195, 180}, {0, 30}, {196, 180}};
constexpr SpokenLine kReleasedLines[] = {{0, 120}, {198, 180}, {0, 30}, {199, 180}, {0, 30}, {200, 180}};

// The ghost's walk out of the trap: each state heads for its waypoint and, on arrival, may speak.
struct GhostLeg
{
    // Compared with the ghost's current object name to pick the leg.
    const char* state;
    const char* waypoint;
    float step;
    std::vector<SpokenLine> ghostLines;
    // Said by the player only when within kNearGhost of the ghost.
    std::vector<SpokenLine> playerLines;
    // Becomes the ghost's name on arrival. It must equal the state of another row for the walk to
    // go on.
    const char* next;
};

// The comparison is strict: at exactly 400 the player stays silent.
constexpr float kNearGhost = 400.0f;

// The table is built once, on the first call, and the reference stays valid afterwards. State and
// waypoint numbers run together up to GHOST11; from GHOST11a on the waypoint is one ahead. GHOST13
// has no row, so the walk ends there.
const std::vector<GhostLeg>& ghostWalk()
{
    static const std::vector<GhostLeg> legs = {
        {"GHOST2", "W2", 2.5f, {{201, 100}, {202, 100}}, {}, "GHOST3"},
        {"GHOST3", "W3", 2.5f, {}, {}, "GHOST4"},
        {"GHOST4", "W4", 2.5f, {}, {}, "GHOST5"},
        {"GHOST5", "W5", 2.5f, {}, {}, "GHOST6"},
        {"GHOST6", "W6", 2.5f, {}, {}, "GHOST7"},
        {"GHOST7", "W7", 2.5f, {}, {}, "GHOST8"},
        {"GHOST8",
         "W8",
         2.5f,
         {{0, 300}, {204, 180}, {0, 440}, {206, 180}, {207, 180}},
         {{203, 180}, {0, 400}, {205, 180}},
         "GHOST9"},
        {"GHOST9", "W9", 0.9f, {}, {}, "GHOST10"},
        {"GHOST10", "W10", 0.9f, {}, {}, "GHOST11"},
        {"GHOST11", "W11", 0.9f, {}, {}, "GHOST11a"},
        {"GHOST11a", "W12", 0.9f, {}, {{208, 180}, {0, 60}, {209, 100}}, "GHOST12"},
        {"GHOST12", "W13", 1.5f, {}, {}, "GHOST13"},
    };
    return legs;
}

// Runs once per leg, since the ghost is renamed right after it. The ghost's lines are queued
// wherever the player is, but a player too far away at this moment misses the reply for good.
void speakOnArrival(SceneObject* ghost, const GhostLeg& leg)
{
    queueLines(ghost->asPlayer(), leg.ghostLines.data(), leg.ghostLines.size());
    SceneObject* player = currentPlayerObject();
    if (leg.playerLines.empty() || !bodyOf(player))
        return;
    if (originOf(bodyOf(player)).distance(originOf(ghost->physics->body)) < kNearGhost)
        queueLines(currentCharacter(), leg.playerLines.data(), leg.playerLines.size());
}
} // namespace

void onCHAPTER7TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(7);
}

void onCH7DAMP(SceneObject* owner, So_Addition*)
{
    // Bullet applies damping per second of simulated time, so 0.9 leaves about a tenth of the
    // linear and angular velocity after one second.
    if (btRigidBody* body = bodyOf(owner))
        body->setDamping(0.9f, 0.9f);
}

void onCH7CAPVEL(SceneObject* owner, So_Addition*)
{
    constexpr float kTopSpeed = 300.0f;
    btRigidBody* body = bodyOf(owner);
    if (!body)
        return;
    const btVector3 v = body->getLinearVelocity();
    const float speed = v.length();
    // Scales the whole vector, so the direction is kept: (300, 400, 0) has speed 500 and becomes
    // (180, 240, 0). The test above also rules out a division by zero.
    if (speed > kTopSpeed)
        body->setLinearVelocity(v * (1.0f / speed) * kTopSpeed);
}

void onCH7TELE(SceneObject* owner, So_Addition*)
{
    teleport(owner, "TELEND");
}

void onCH7TELE1(SceneObject* owner, So_Addition*)
{
    teleport(owner, "TELEND1");
}

void onCH7LOCKMECH(SceneObject* owner, So_Addition*)
{
    // Every pair is asked every time so that each piece clicks on its own.
    int sum = sweetOnSwitch("SW1", "SWEET1");
    sum += sweetOnSwitch("SW2", "SWEET2");
    sum += sweetOnSwitch("SW3", "SWEET3");
    sum += sweetOnSwitch("SW4", "SWEET4");
    if (sum != 4)
        return;
    startGlobalScript("CH7ZSYP");
    for (const char* name : {"H1", "H2", "H3", "H4", "H5"})
        removeDamage(name);
    // Clearing the owner's additions takes its scripts away too, so the opened lock is not
    // evaluated again.
    if (owner)
        owner->clearAdditions();
}

void onCH7ZSYP(SceneObject*, So_Addition* element)
{
    SceneObject* door = findNamed("ZSOWA");
    // The body test comes first, so a missing door ends the script without a slide being tried.
    if (!bodyOf(door) || slideToward(door, 1004, 200, 1.2f))
        PhysicsModule::getInstance()->removeScript(element);
}

void onCH7PASSS(SceneObject* owner, So_Addition*)
{
    // The draw is taken even for an owner without a body.
    if (!bodyOf(owner))
    {
        engineRandom();
        return;
    }
    playPassSound(originOf(bodyOf(owner)));
}

void onCH7JAZDA(SceneObject* owner, So_Addition*)
{
    // The target is chosen anew at each call, so a toggle in mid-ride turns the lift round.
    // Arrival is ignored and the script stays, ready for the next toggle.
    slideToward(owner, 2474, liftHigh != 0 ? 1000.0f : 950.0f, 1.2f);
}

void onCH7TOGLE(SceneObject*, So_Addition*)
{
    liftHigh = liftHigh == 0 ? 1 : 0;
}

void onCH7WYTELI(SceneObject*, So_Addition* element)
{
    SceneObject* bolt = findNamed("ZAMK");
    if (!bodyOf(bolt) || slideToward(bolt, 1700, 837, 1.5f))
        PhysicsModule::getInstance()->removeScript(element);
    // Moves only while this script lives, including the call that removes it. The bolt alone
    // decides when the script ends.
    slideTowardObject(findNamed("OOOO"), findNamed("OOO"), 100.4f);
}

void onCH7WYTEL(SceneObject*, So_Addition*)
{
    for (const char* name : {"H6", "H7", "H8", "H9"})
        removeDamage(name);
    // The save has its own script, so its delay does not hold up the sound or the bolt.
    startGlobalScript("LOCK DELAY 60 SAVEGAME REMOVESCRIPT");
    startGlobalScript("LOCK SOUND switchoff.wav -V 60 REMOVESCRIPT");
    startGlobalScript("CH7WYTELI");
}

void onCH7ENE(SceneObject*, So_Addition*)
{
    // All six start at the same point, each with its own copy of the two waypoints.
    for (int i = 0; i < 6; ++i)
        SceneManager::getInstance()->addObject(spawnEnemy(8100, 1610, {{7359, 1602, 0}, {8100, 1570, 0}}));
    startGlobalScript("LOCK SOUND anxiety2.wav -V 90 REMOVESCRIPT");
}

void onCH7ZAPAD(SceneObject* owner, So_Addition*)
{
    if (btRigidBody* body = bodyOf(owner))
    {
        // Constraint 0 exists only when the count is above zero, and just that one joint is
        // removed.
        if (body->getNumConstraintRefs() > 0)
            PhysicsModule::getInstance()->removeJoint(body->getConstraintRef(0));
        // Without contact response the body no longer pushes or blocks what it touches.
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    startGlobalScript("LOCK SOUND mysteryloop1.wav -V 90 SOUND clunk.wav REMOVESCRIPT");
    if (Player* player = currentCharacter())
        player->talk(getText(193), 100);
}

void onCH7TRAPED(SceneObject*, So_Addition*)
{
    queueLines(currentCharacter(), kTrappedLines);
    startGlobalScript("LOCK AMBIENT 0 SOUND anxiety12.wav -V 90 REMOVESCRIPT");
}

void onCH7UNTRAP(SceneObject*, So_Addition*)
{
    if (Player* player = currentCharacter())
    {
        // Must come before the new lines are queued, so that it cannot cut them off.
        player->stopTalk();
        queueLines(player, kReleasedLines);
        player->releaseHeld(false);
    }
    // Two enemies per point, all four sent to the same single waypoint.
    const float spawns[][2] = {{7250, -950}, {7250, -950}, {9123, -987}, {9123, -987}};
    for (const auto& at : spawns)
    {
        EvilPlayer* enemy = spawnEnemy(at[0], at[1], {{8216, -870, 0}});
        enemy->statistics.jumpStrength = 120;
        SceneManager::getInstance()->addObject(enemy);
    }
    btRigidBody* weight = bodyOf(findNamed("SPADAJ"));
    if (weight && weight->getNumConstraintRefs() > 0)
        PhysicsModule::getInstance()->removeJoint(weight->getConstraintRef(0));
    // The slide starts at once, while the ghost is created only after the delay in the script
    // below.
    startGlobalScript("CH7SLIDE");
    startGlobalScript("LOCK SOUND anxiety9.wav -V 90 DELAY 500 CH7CRGHOST REMOVESCRIPT");
}

void onCH7SLIDE(SceneObject*, So_Addition* element)
{
    SceneObject* first = findNamed("SLID1");
    SceneObject* second = findNamed("SLID2");
    if (!bodyOf(first) || !bodyOf(second))
    {
        PhysicsModule::getInstance()->removeScript(element);
        return;
    }
    // Both results are stored before they are combined; calling slideToward inside the && would
    // hold the second slide still until the first had arrived.
    const bool firstThere = slideToward(first, 7906, -1250, 0.4f);
    const bool secondThere = slideToward(second, 8506, -1250, 0.4f);
    if (firstThere && secondThere)
        PhysicsModule::getInstance()->removeScript(element);
}

void onCH7CRGHOST(SceneObject*, So_Addition*)
{
    SceneObject* ghost = createGhost2();
    // This name is the first state in ghostWalk, and the CH7GHOST script added next advances it.
    // With another name the ghost would match no leg and stand still.
    ghost->addAddition(new ObjectNameAdd("GHOST2"));
    ghost->addAddition(parseScript("CH7GHOST"));
    // Without W1 the ghost stays where createGhost2 left it.
    if (btRigidBody* start = bodyOf(findNamed("W1")))
        placeBody(ghost, originOf(start));
    SceneManager::getInstance()->addObject(ghost);
}

void onCH7STRONG(SceneObject* owner, So_Addition*)
{
    Player* character = owner ? owner->asPlayer() : nullptr;
    if (!character)
        return;
    // The values are set, not added, so running the word again changes nothing more.
    character->statistics.pushStrength = 40;
    character->statistics.speed = 400;
}

// Advances the walk by one slide per call. As GHOST2 the ghost heads for W2 in steps of 2.5; on
// arrival it speaks and is renamed GHOST3, and the next call heads for W3. If the waypoint has no
// body, the ghost waits in its state.
void onCH7GHOST(SceneObject* ghost, So_Addition*)
{
    ObjectNameAdd* name = nameOf(ghost);
    if (!name || !bodyOf(ghost))
        return;
    const std::string state = name->getName();
    for (const GhostLeg& leg : ghostWalk())
    {
        if (state != leg.state)
            continue;
        SceneObject* waypoint = findNamed(leg.waypoint);
        if (slideTowardObject(ghost, waypoint, leg.step))
        {
            speakOnArrival(ghost, leg);
            // Code that looks the ghost up by name has to allow for this change at every leg.
            name->setName(leg.next);
        }
        return;
    }
}
