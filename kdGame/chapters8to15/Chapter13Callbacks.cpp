/*
 * Runs the script words of the chapter as small steps: a word that moves something advances it a
 * little per call and relies on being called again until it arrives. Actors are looked up by name
 * each time, so a missing marker or object mostly just switches that part off. Control passes from
 * word to word as script text, given to an object or started globally; the boss, for example, goes
 * through CH13BEGINBATTLE, CH13BATTLEI and CH13BATTLE to CH13END. Names also serve as state: RUCH
 * lets the shuttles run, and a shuttle's own name gives its direction. Both ghosts answer to the
 * same name, so their physics kind tells them apart.
 */
#include "chapters8to15/Chapter13Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "core/EngineRandom.h"
#include "core/Language.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/CustomCallbackAdd.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

// Chapter 13: the ghost that talks and then hounds the player, the machine with its six shuttles,
// the ship driven by its wheel, the object that three pieces wear down, and the boss ghost that
// must be grabbed five times.

namespace {
// The boss's current waypoint (1 to 5, 0 to choose a new one) and the discharges so far.
int32_t& bossWaypoint = levelState[0];
// Grows only in discharge(), and onCH13BATTLE compares it with kDischargesToWin.
int32_t& discharges = levelState[1];

constexpr const char* kGhostName = "GHOST";
constexpr int kDischargesToWin = 5;
constexpr float kHoundStep = 2.4f;
constexpr float kShuttleStep = 2.4f;
constexpr float kBattleStep = 2.4f;
constexpr float kFlightStep = 4.4f;
constexpr float kHoundAbove = 50.0f;
constexpr float kHoundCatch = 40.0f;
// Like kHoundCatch, measured to the point kHoundAbove over the player, not to the player.
constexpr float kHoundTalk = 240.0f;
constexpr float kEnemySpeedHound = 220.0f;
constexpr float kEnemySpeedBattle = 160.0f;
constexpr int kWaveEvery = 250;
constexpr float kThrowImpulse = 400.0f;
constexpr float kEngineVolumePerSpin = 10.0f;
constexpr int kEngineMaxVolume = 127;
constexpr float kAmbientAfterFlash = 0.1f;

constexpr SpokenLine kPlayerTalk[] = {{0, 100}, {294, 200}, {0, 30},  {295, 200},
                                      {0, 30},  {296, 200}, {0, 400}, {298, 200}};
constexpr SpokenLine kGhostTalk[] = {{0, 900}, {297, 200}, {0, 400}, {299, 300}, {0, 130}, {300, 300},
                                     {0, 30},  {301, 200}, {0, 30},  {302, 200}, {0, 30},  {303, 200},
                                     {0, 30},  {304, 200}, {0, 30},  {305, 200}};
constexpr SpokenLine kBossArrives[] = {{317, 250}, {0, 30}, {318, 200}};

// A shuttle runs between its two ends and takes its name at the far one to know its way back.
struct Shuttle
{
    const char* aEnd;
    const char* bEnd;
    // Only the presence of a name is tested, not its text, so a shuttle must start without one or
    // it heads for its A end first.
    const char* nameAtB;
};
// The handlers onCH13R1 to onCH13R6 use rows 0 to 5 by index, so the order matters.
constexpr Shuttle kShuttles[] = {
    {"D1A", "D1B", "r1"}, {"D2A", "D2B", "r2"}, {"D3A", "D3B", "r3"},
    {"D4A", "D4B", "r4"}, {"D5A", "D5B", "r5"}, {"D6A", "D6B", "r6"},
};

// When several pieces touch at once, the earliest in this list is consumed first.
constexpr const char* kPieces[] = {"SOL1", "SOL2", "SOL3"};
constexpr const char* kWornLights[] = {"BL1", "BL2", "BL3"};

// Enemies in a battle wave by r, the draw's 1 to 100: each row holds up to its last r.
struct WaveRow
{
    int upTo;
    int enemies;
};
// Rows must rise in upTo and end at 100, because the first row that fits wins. A draw of 72 passes
// 69 and stops at 74, giving two enemies; 80 to 96 gives none.
constexpr WaveRow kWaves[] = {{69, 1}, {74, 2}, {79, 3}, {96, 0}, {100, 5}};

// True means arrived, as slideToward reports it. A target without a body counts as not arrived, so
// callers keep waiting.
bool slideTowardObject(SceneObject* object, const SceneObject* target, float step)
{
    if (!bodyOf(target))
        return false;
    const btVector3 at = bodyOrigin(target);
    return slideToward(object, at.x(), at.y(), step);
}

// Accepts null, so the result of findNamed can be passed in unchecked.
void giveScript(SceneObject* object, const std::string& text)
{
    if (object)
        object->addAddition(parseScript(text));
}

// The boss is the kind-2 ghost; the first ghost collides as no kind at all.
bool isBoss(const SceneObject* ghost)
{
    return ghost && ghost->physics && ghost->physics->kind == 2;
}

// The first ghost loses its per-step words and its name and flies off to B0.
void sendFirstGhostAway(SceneObject* ghost)
{
    // Collected first, because removing additions while looping over the ghost's own list would
    // upset the iteration.
    std::vector<So_Addition*> words;
    for (So_Addition* addition : ghost->additions)
        if (addition->type == CustomCallbackAdd::kType)
            words.push_back(addition);
    for (So_Addition* word : words)
        ghost->removeAddition(word);
    // Without the name, findNamed no longer returns this ghost, which leaves GHOST free for the
    // boss.
    if (So_Addition* name = ghost->getAddition(ObjectNameAdd::kType))
        ghost->removeAddition(name);
    // Given last, so that the removal above cannot take the new word off as well.
    giveScript(ghost, "CH13GOAWAY");
}

// One step of a shuttle's round trip. For row 0, an unnamed shuttle slides to D1B and is named r1;
// a named one slides to D1A and loses the name, and so turns round again. It stands still until
// onCH13MACH has given some object the name RUCH.
void runShuttle(SceneObject* shuttle, const Shuttle& row)
{
    SceneObject* aEnd = findNamed(row.aEnd);
    SceneObject* bEnd = findNamed(row.bEnd);
    if (!shuttle || !aEnd || !findNamed("RUCH"))
        return;
    // The B ends vanish through onCH13STOPMACH; the shuttle then returns to A from wherever it is,
    // whichever way it was heading.
    if (!bEnd)
    {
        // Parked for good; the script ends with the rest (the element is the last of its chain).
        if (slideTowardObject(shuttle, aEnd, kShuttleStep))
            shuttle->clearAdditions();
        return;
    }
    if (So_Addition* name = shuttle->getAddition(ObjectNameAdd::kType))
    {
        if (slideTowardObject(shuttle, aEnd, kShuttleStep))
            shuttle->removeAddition(name);
    }
    else if (slideTowardObject(shuttle, bEnd, kShuttleStep))
        shuttle->addAddition(new ObjectNameAdd(row.nameAtB));
}

// The first of the pieces that touches the worn object, or null.
SceneObject* touchingPiece(const SceneObject* worn)
{
    for (const char* piece : kPieces)
        if (worn->isTouching(piece))
            return findNamed(piece);
    return nullptr;
}

void wearOut(SceneObject* worn, ParticleEmiter& emission)
{
    // Back to zero rather than left negative, so the next piece takes it to -0.25 and runs this
    // function again.
    emission.properties.rate = 0;
    if (So_Addition* damage = worn->getAddition(DamageAdd::kType))
        worn->removeAddition(damage);
    // All or nothing: if one of the three lights cannot be found, none is dimmed.
    if (std::all_of(std::begin(kWornLights), std::end(kWornLights), [](const char* n) { return findNamed(n); }))
        for (const char* light : kWornLights)
            giveScript(findNamed(light), "CH12DECREASELIGHT");
    // Pieces consumed later wear it out again; the boss, also named GHOST by then, stays.
    SceneObject* ghost = findNamed(kGhostName);
    if (ghost && !isBoss(ghost))
        sendFirstGhostAway(ghost);
}

// From `from` toward `to`, or straight up when the two points meet.
btVector3 directionBetween(const btVector3& from, const btVector3& to)
{
    // Dividing by a length of zero would give an unusable direction and spoil the body's velocity.
    constexpr float kShortest = 1e-6f;
    const btVector3 d = to - from;
    const float length = d.length();
    return length > kShortest ? d / length : btVector3(0, 1, 0);
}

void setAmbient(float r, float g, float b)
{
    float* ambient = GraphicsModule::getInstance()->ambient;
    ambient[0] = r;
    ambient[1] = g;
    ambient[2] = b;
}

void setAmbientTarget(float r, float g, float b)
{
    float* target = GraphicsModule::getInstance()->ambientTarget;
    target[0] = r;
    target[1] = g;
    target[2] = b;
}

// Takes the battle word off the ghost, so this runs once per battle. The ghost itself stays in the
// scene, and the closing words come from the global script after its delay.
void endBattle(SceneObject* ghost, So_Addition* element)
{
    constexpr float kBeatenSpeed = 300.0f;
    constexpr int kHealthAfter = 300;
    if (ParticleEmiter* glow = firstEmitterOf(ghost))
    {
        glow->properties.speed = kBeatenSpeed;
        playElectroSound(ghost);
    }
    startGlobalScript("LOCK SOUND anxiety4.wav LOCKMOVEMENT DELAY 600 CH13END REMOVESCRIPT");
    setAmbientTarget(1.0f, 0.3f, 0.3f);
    if (Player* player = currentCharacter())
    {
        player->statistics.health = kHealthAfter;
        player->talk(getText(319), 100);
    }
    removeScriptOf(ghost, element);
}

void discharge(SceneObject* ghost, Player& player)
{
    constexpr float kBurstSpeed = 200.0f;
    constexpr float kBurstParticles = 200.0f;
    if (ParticleEmiter* glow = firstEmitterOf(ghost))
    {
        // The burst needs this order: raise the speed, add 200 to the accumulator, update at once,
        // then restore the speed. Restoring before the update would send the burst out at the
        // ordinary speed.
        const float speed = glow->properties.speed;
        glow->properties.speed = kBurstSpeed;
        glow->accumulator += kBurstParticles;
        glow->randomSpeed = true;
        glow->update(ghost);
        glow->properties.speed = speed;
        playElectroSound(ghost);
        // Drawn in separate statements because C++ leaves the evaluation order of function
        // arguments open. The first draw becomes blue and the last red.
        const int a = engineRandom();
        const int b = engineRandom();
        const int c = engineRandom();
        setAmbient((c % 100) / 100.0f, (b % 100) / 100.0f, (a % 100) / 100.0f);
        setAmbientTarget(kAmbientAfterFlash, kAmbientAfterFlash, kAmbientAfterFlash);
        // Counted inside the emitter branch, so a ghost without an emitter throws the player but
        // brings the end no closer.
        ++discharges;
    }
    // Letting go removes the hold that onCH13BATTLE detects; otherwise the next step would count
    // another discharge from the same grab.
    player.releaseHeld(false);
    if (btRigidBody* body = bodyOf(&player))
    {
        // Bullet does not move a sleeping body, so it is woken before the impulse.
        body->activate(true);
        body->applyCentralImpulse(kThrowImpulse * directionBetween(bodyOrigin(ghost), bodyOrigin(&player)));
    }
}

void enemyWave(const SceneObject* ghost)
{
    const int r = engineRandom() % 100 + 1;
    int count = 0;
    for (const WaveRow& row : kWaves)
        if (r <= row.upTo)
        {
            count = row.enemies;
            break;
        }
    // Enemies are stacked 10 apart from 30 below the ghost: five of them stand at -30, -20, -10, 0
    // and 10.
    const btVector3 at = bodyOrigin(ghost);
    for (int i = 0; i < count; ++i)
        spawnSettledEnemy(at + btVector3(0, 10.0f * i - 30, 0), kEnemySpeedBattle);
}
} // namespace

void onCHAPTER13TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(13);
}

void onCH13GHOSTSPAWNENEMY(SceneObject*, So_Addition*)
{
    SceneObject* ghost = findNamed(kGhostName);
    if (!bodyOf(ghost))
        return;
    // The enemy must be placed before the ghost moves, since it appears where the ghost was. The
    // ghost then restarts from height 4000, at an x from -1500 to 1499.
    spawnSettledEnemy(bodyOrigin(ghost), kEnemySpeedHound);
    const int n = engineRandom();
    placeBody(ghost, btVector3(static_cast<float>(n % 3000 - 1500), 4000, 0));
}

// A global script has no owner, so the hounding word is handed to the ghost, which then receives
// it as its own.
void onCH13PUTANNOING(SceneObject*, So_Addition*)
{
    giveScript(findNamed(kGhostName), "CH13ANNOING");
}

void onCH13ANNOING(SceneObject* ghost, So_Addition*)
{
    SceneObject* player = currentPlayerObject();
    if (!bodyOf(ghost) || !bodyOf(player))
        return;
    const btVector3 aim = bodyOrigin(player) + btVector3(0, kHoundAbove, 0);
    slideToward(ghost, aim.x(), aim.y(), kHoundStep);
    const float d = aim.distance(bodyOrigin(ghost));
    // The word started here also carries the ghost far away, which ends the contact.
    if (d < kHoundCatch)
        startGlobalScript("LOCK CH13GHOSTSPAWNENEMY REMOVESCRIPT");
    Player* speaker = ghost->asPlayer();
    if (d < kHoundTalk && speaker && speaker->textTimer < 0 && speaker->lines.empty())
    {
        // Picks one of the eleven texts 306 to 316; 317 already belongs to the boss.
        const int n = engineRandom();
        speaker->talk(getText(306 + static_cast<unsigned>(n % 11)), 200);
        // The blank line keeps the queue busy, which spaces the remarks out.
        speaker->talk(" ", 1000);
    }
}

void onCH13GHOST(SceneObject* owner, So_Addition*)
{
    if (!owner)
        return;
    SceneObject* ghost = createGhost();
    ghost->addAddition(new ObjectNameAdd(kGhostName));
    placeBody(ghost, bodyOrigin(owner) + btVector3(-100, 150, 0));
    SceneManager::getInstance()->addObject(ghost);
    sayLines(kPlayerTalk);
    queueLines(ghost->asPlayer(), kGhostTalk);
    // After the talk, CH13GHOSTSPAWNENEMY first sends the ghost off and leaves an enemy behind;
    // only then does CH13PUTANNOING start the hounding.
    startGlobalScript("LOCK SOUND kick1.wav LOCKMOVEMENT DELAY 3100 UNLOCKMOVEMENT DELAY 150 CH13GHOSTSPAWNENEMY "
                      "CH13PUTANNOING SAVEGAME REMOVESCRIPT");
}

void onCH13R1(SceneObject* owner, So_Addition*)
{
    runShuttle(owner, kShuttles[0]);
}

void onCH13R2(SceneObject* owner, So_Addition*)
{
    runShuttle(owner, kShuttles[1]);
}

void onCH13R3(SceneObject* owner, So_Addition*)
{
    runShuttle(owner, kShuttles[2]);
}

void onCH13R4(SceneObject* owner, So_Addition*)
{
    runShuttle(owner, kShuttles[3]);
}

void onCH13R5(SceneObject* owner, So_Addition*)
{
    runShuttle(owner, kShuttles[4]);
}

void onCH13R6(SceneObject* owner, So_Addition*)
{
    runShuttle(owner, kShuttles[5]);
}

void onCH13STOPMACH(SceneObject*, So_Addition*)
{
    std::vector<SceneObject*> bEnds;
    for (const Shuttle& row : kShuttles)
        if (SceneObject* end = findNamed(row.bEnd))
            bEnds.push_back(end);
    // Stops the machine only while all six B ends exist, so a call after they are gone does
    // nothing. Deleting them is the signal that makes runShuttle park each shuttle at its A end.
    if (bEnds.size() != std::size(kShuttles))
        return;
    for (SceneObject* end : bEnds)
        SceneManager::getInstance()->deleteLater(end);
}

void onCH13MACH(SceneObject* owner, So_Addition*)
{
    if (!owner)
        return;
    startGlobalScript("LOCK SOUND switch.wav REMOVESCRIPT");
    // This name is what runShuttle waits for.
    owner->addAddition(new ObjectNameAdd("RUCH"));
    removeFirstJoint(findNamed("KOSZ"));
    SceneObject* save = findNamed("SAVE");
    SceneObject* destination = findNamed("SAVEDEST");
    if (save && destination)
        placeBody(save, bodyOrigin(destination));
}

void onCH13STER(SceneObject* wheel, So_Addition*)
{
    constexpr float kSlowestSpin = 0.5f;
    SceneObject* ship = findNamed("STATEK");
    btRigidBody* wheelBody = bodyOf(wheel);
    btRigidBody* shipBody = bodyOf(ship);
    if (!wheelBody || !shipBody)
        return;
    wheelBody->setDamping(0.7f, 0.7f);
    const float w = wheelBody->getAngularVelocity().z();
    const float v = std::fabs(w);
    shipBody->activate(true);
    // Either turn lifts the ship, and the sign picks the side: a spin of 2 gives (6, 10, 0), a
    // spin of -2 gives (-6, 10, 0). It comes before the checks below, so the ship flies even
    // without exhausts or engine sound.
    shipBody->applyCentralImpulse(btVector3(3 * w, 5 * v, 0));
    SceneObject* left = findNamed("OD1");
    SceneObject* right = findNamed("OD2");
    auto* engine = static_cast<SoundSourceAdd*>(ship->getAddition(SoundSourceAdd::kType));
    if (!left || !right || !engine)
        return;
    ParticleEmiter* leftExhaust = firstEmitterOf(left);
    ParticleEmiter* rightExhaust = firstEmitterOf(right);
    if (leftExhaust && rightExhaust)
    {
        // At a spin of 2 the left exhaust gains 0.4 and the right 0.04. Below 0.5, or turning the
        // other way, the right one gets the larger share.
        const bool forward = v >= kSlowestSpin && w > 0;
        (forward ? leftExhaust : rightExhaust)->accumulator += 0.2f * v;
        (forward ? rightExhaust : leftExhaust)->accumulator += 0.02f * v;
    }
    // Full volume is reached at a spin of 12.7.
    engine->setVolume(static_cast<int>(std::clamp(kEngineVolumePerSpin * v, 0.0f, float(kEngineMaxVolume))));
}

void onCH13WODO(SceneObject*, So_Addition*)
{
    SceneObject* darkened = findNamed("BAJO");
    if (!darkened || !darkened->graphics)
        return;
    float r, g, b, a;
    darkened->graphics->getColor(r, g, b, a);
    // Blue is left alone, so repeated calls shift the colour toward blue while it fades; a hundred
    // calls take 0.33 off red and green.
    darkened->graphics->setColor(r - 0.0033f, g - 0.0033f, b, a - 0.002f);
}

void onCH13BAJO(SceneObject* worn, So_Addition*)
{
    constexpr float kWearPerPiece = 0.25f;
    if (!worn)
        return;
    SceneObject* piece = touchingPiece(worn);
    if (!piece)
        return;
    if (ParticleEmiter* emission = firstEmitterOf(worn))
    {
        // The test is strictly below zero: from a rate of 0.5, two pieces bring it to 0 and the
        // third wears the object out.
        emission->properties.rate -= kWearPerPiece;
        if (emission->properties.rate < 0)
            wearOut(worn, *emission);
    }
    startGlobalScript("CH13WODO DELAY 100 REMOVESCRIPT");
    // Without its name the piece no longer counts as touching.
    if (So_Addition* name = piece->getAddition(ObjectNameAdd::kType))
        piece->removeAddition(name);
    giveScript(piece, "CH12DECREASELIGHT MAKEINVISIBLE DELAY 150 REMOVEOBJECT");
}

void onCH13GOAWAY(SceneObject* ghost, So_Addition*)
{
    SceneObject* end = findNamed("B0");
    if (ghost && end && slideTowardObject(ghost, end, kFlightStep))
        SceneManager::getInstance()->deleteLater(ghost);
}

void onCH13BEGINBATTLE(SceneObject* ghost, So_Addition* element)
{
    if (!ghost)
        return;
    SceneObject* opening = findNamed("B1");
    // Movement is locked on every step of the flight, and the script started on arrival unlocks it
    // after its delay.
    startGlobalScript("LOCKMOVEMENT REMOVESCRIPT");
    // Without B1 the battle opens where the ghost is, so that the player is not held for ever.
    if (bodyOf(opening) && !slideTowardObject(ghost, opening, kFlightStep))
        return;
    queueLines(ghost->asPlayer(), kBossArrives);
    startGlobalScript("LOCK SOUND anxiety3.wav DELAY 600 CH13BATTLEI UNLOCKMOVEMENT SAVEGAME REMOVESCRIPT");
    // The element is the last of its one-word chain: removing it is safe.
    removeScriptOf(ghost, element);
}

void onCH13BATTLEI(SceneObject*, So_Addition*)
{
    giveScript(findNamed(kGhostName), "CH13BATTLE");
}

// One step of the fight, run by the ghost's own script. With no current character the ghost only
// taunts, and neither moves nor sends waves.
void onCH13BATTLE(SceneObject* ghost, So_Addition* element)
{
    if (!bodyOf(ghost))
        return;
    Player* player = currentCharacter();
    if (!player)
    {
        const int n = engineRandom();
        if (Player* speaker = ghost->asPlayer())
            speaker->talk(getText(306 + static_cast<unsigned>(n % 2)), 100);
        return;
    }
    // The rest of the step still runs after the battle ends, so endBattle must leave the ghost
    // alive.
    if (discharges >= kDischargesToWin)
        endBattle(ghost, element);
    // Draws B1 to B5, possibly the same one again; B0 is kept for birth and departure.
    if (bossWaypoint == 0)
        bossWaypoint = 1 + engineRandom() % 5;
    SceneObject* waypoint = findNamed("B" + std::to_string(bossWaypoint));
    if (waypoint && slideTowardObject(ghost, waypoint, kBattleStep))
        bossWaypoint = 0;
    // The hands hold the ghost by a joint.
    if (jointCount(ghost) > 0)
        discharge(ghost, *player);
    // Tied to the shared physics step count, so the first wave may come less than 250 steps after
    // the battle opens.
    if (PhysicsModule::getInstance()->stepCount % kWaveEvery == 0)
        enemyWave(ghost);
}

void onCH13BOSS(SceneObject*, So_Addition*)
{
    // A first ghost still hounding the player would be found by the boss's name too.
    SceneObject* first = findNamed(kGhostName);
    if (first && !isBoss(first))
        sendFirstGhostAway(first);
    SceneObject* ghost = createGhost2();
    ghost->addAddition(new ObjectNameAdd(kGhostName));
    if (SceneObject* birth = findNamed("B0"); bodyOf(birth))
        placeBody(ghost, bodyOrigin(birth));
    SceneManager::getInstance()->addObject(ghost);
    giveScript(ghost, "CH13BEGINBATTLE");
    SceneObject* barrier = findNamed("BARIER");
    // The barrier is optional: by now the boss is already in the scene with its opening word.
    if (!barrier)
        return;
    if (ParticleEmiter* stream = firstEmitterOf(barrier))
        stream->properties.rate = 1.55f;
    barrier->addAddition(new ForcefieldAdd(2.05f));
}
