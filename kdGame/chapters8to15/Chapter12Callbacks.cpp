#include "chapters8to15/Chapter12Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "flow/GameFlags.h"
#include "graphicsModule/LightAdd.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <string>
#include <vector>

// Chapter 12: the siege. Entering the arena shuts the lock and starts four waves of enemies from
// three spawn points, each wave saved at its start and begun only once no enemy is left; then the
// field lifts the player to the altar, whose ending runs once. Around it: the flashing plate, the
// ghost's two visits and the piece whose weight opens the way.
// The fight's scripts live on SPAWN1, so they are saved with it and resume from a save.

namespace {
// The step up to which FLASH cannot spark again.
int32_t& flashReadyAfter = levelState[0];
// Set once the altar's ending has started in this chapter play: a second ending would run CH12END
// twice and restart the next chapter's intro in the middle of it.
int32_t& endingStarted = levelState[1];

constexpr int kFlashPause = 400;
constexpr float kFlashBurst = 30.0f;

constexpr float kLockStep = 3.2f;
constexpr float kFieldGlitter = 1.5f;
constexpr float kFieldLift = 1.01f;
constexpr float kFieldLiftAfterWaves = 1.05f;
constexpr int kFieldHum = 128;

constexpr float kWaveEnemySpeed = 200.0f;
constexpr float kGuardSpeed = 220.0f;
constexpr int kGuardMarkers = 10;
constexpr int kAltarObjects = 5;
const btVector3 kAltarPush(100, 0, 0);
const btVector3 kAltarPushAt(0, 20, 0);

constexpr float kPieceMass = 100.7f;
const btVector3 kOutOfSight(-10000, -10000, 0);

constexpr float kAligGlitter = 0.5f;
constexpr float kAligGrowth = 0.2f;

// The wave scripts as the game has always stored them; wave 4's double blank makes an empty word
// that only passes on, and its CH12SPAWN names no callback, so that group brings three.
const char* const kWaveScripts[] = {
    "LOCK DELAY 100 SAVEGAME DELAY 200 CH12SPAWN1 DELAY 200 CH12SPAWN1 DELAY 200 CH12SPAWN1 DELAY 200 CH12SPAWN1 "
    "CH12SPAWN3 DELAY 400 CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 CH12WAVE2START",
    "LOCK SAVEGAME DELAY 200 CH12SPAWN3 DELAY 200 CH12SPAWN3 DELAY 200 CH12SPAWN3 DELAY 200 CH12SPAWN3 CH12SPAWN3 "
    "DELAY 400 CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 CH12WAVE3START",
    "LOCK SAVEGAME DELAY 200 CH12SPAWN1 CH12SPAWN1 CH12SPAWN1 CH12SPAWN1 DELAY 400 CH12SPAWN3 CH12SPAWN3 CH12SPAWN3 "
    "CH12SPAWN3 DELAY 400 CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 DELAY 400 CH12SPAWN2 CH12SPAWN2 CH12SPAWN2 CH12SPAWN2 "
    "CH12SPAWN2 CH12SPAWN2 CH12WAVE4START",
    "LOCK SAVEGAME DELAY 100 CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 DELAY 200  CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 DELAY 200 "
    "CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 DELAY 200 CH12SPAWN2 CH12SPAWN2 CH12SPAWN2 CH12SPAWN DELAY 200 CH12SPAWN1 "
    "CH12SPAWN1 CH12SPAWN2 CH12SPAWN3 CH12SPAWN3 CH12KONIECWAVEI",
};

constexpr SpokenLine kGhostFirstLines[] = {{268, 250}, {0, 30}, {269, 200}, {0, 30}, {270, 200}, {0, 30}, {271, 200}};
constexpr SpokenLine kGhostSecondLines[] = {{273, 250}, {0, 30}, {274, 200}, {0, 30}, {275, 200}, {0, 30}, {276, 200}};
constexpr SpokenLine kPlayerAnswer[] = {{0, 1150}, {272, 200}};
constexpr SpokenLine kPieceRemark[] = {{0, 30}, {146, 180}};
constexpr SpokenLine kEnemiesLeftRemark[] = {{277, 250}};
constexpr SpokenLine kEndingRemark[] = {{278, 150}};

bool anyEnemyLeft()
{
    const std::vector<SceneObject*>& moving = SceneManager::getInstance()->movingObjects;
    return std::any_of(moving.begin(), moving.end(),
                       [](const SceneObject* object) { return object->kind == SceneObject::kKindEvilPlayer; });
}

// The current character when it says nothing now.
Player* idleCharacter()
{
    Player* who = currentCharacter();
    return who && who->textTimer < 0 ? who : nullptr;
}

void glitter(SceneObject* field)
{
    if (ParticleEmiter* emitter = firstEmitterOf(field))
        emitter->properties.rate = kFieldGlitter;
}

// An enemy at the point, drawn there from its first frame, walking its waypoints.
EvilPlayer* enemyAt(const btVector3& at, std::vector<btVector3> waypoints, float speed)
{
    EvilPlayer* enemy = spawnSettledEnemy(at, speed);
    enemy->setWaypoints(std::move(waypoints));
    return enemy;
}

void spawnAt(const char* marker)
{
    SceneObject* spawn = findNamed(marker);
    if (bodyOf(spawn))
        spawnEvilPlayer(bodyOrigin(spawn));
}

void waitForWave(const char* waitingWord, So_Addition* element)
{
    SceneObject* spawn = findNamed("SPAWN1");
    if (!spawn)
        return;
    // Found only when the word stands alone in one of SPAWN1's scripts.
    spawn->removeAddition(element);
    spawn->addAddition(parseScript(waitingWord));
}

void startWave(int wave, SceneObject* owner, So_Addition* element)
{
    if (!owner || anyEnemyLeft() || !currentPlayerObject())
        return;
    owner->removeAddition(element);
    owner->addAddition(parseScript(kWaveScripts[wave - 1]));
}

// The ghost at the place, talking, while the player is held; then it goes out of sight.
void ghostVisit(SceneObject* ghost, const SceneObject* place, const SpokenLine* lines, size_t count, const char* sound)
{
    placeBody(ghost, bodyOrigin(place));
    ghost->physics->previousTransform = ghost->physics->body->getWorldTransform();
    queueLines(ghost->asPlayer(), lines, count);
    startGlobalScript(std::string("LOCK SOUND ") + sound +
                      " LOCKMOVEMENT DELAY 1000 UNLOCKMOVEMENT CH12REMOVEGHOST REMOVESCRIPT");
}
} // namespace

void spawnEvilPlayer(const btVector3& at)
{
    SceneObject* first = findNamed("DEST1");
    SceneObject* second = findNamed("DEST2");
    if (!bodyOf(first) || !bodyOf(second))
        return;
    const btVector3 a = bodyOrigin(first);
    const btVector3 b = bodyOrigin(second);
    enemyAt(at, {btVector3(a.x(), a.y(), 0), btVector3(b.x(), b.y(), 0)}, kWaveEnemySpeed);
}

void onCHAPTER12TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(12);
}

void onCH12FLASH(SceneObject* owner, So_Addition*)
{
    SceneObject* flash = findNamed("FLASH");
    if (!flash || !owner || !owner->hasContact())
        return;
    const int now = PhysicsModule::getInstance()->stepCount;
    if (now <= flashReadyAfter)
        return;
    flashReadyAfter = now + kFlashPause;
    playElectroSound(flash);
    for (So_Addition* addition : flash->additions)
    {
        if (auto* light = dynamic_cast<LightAdd*>(addition))
        {
            LightProperties white = light->properties;
            white.red = white.green = white.blue = 1;
            light->setProperties(white);
        }
        else if (auto* emitter = dynamic_cast<ParticleEmiter*>(addition))
            emitter->accumulator += kFlashBurst;
    }
}

void onCH12GRAVITY(SceneObject*, So_Addition*)
{
    SceneObject* field = findNamed("GRAVITY");
    if (!field)
        return;
    glitter(field);
    field->addAddition(new ForcefieldAdd(kFieldLift));
}

void onCH12SPAWN1(SceneObject*, So_Addition*)
{
    spawnAt("SPAWN1");
}

void onCH12SPAWN2(SceneObject*, So_Addition*)
{
    spawnAt("SPAWN2");
}

void onCH12SPAWN3(SceneObject*, So_Addition*)
{
    spawnAt("SPAWN3");
}

void onCH12ZAMK(SceneObject*, So_Addition* element)
{
    SceneObject* destination = findNamed("ZAMKDEST");
    if (!bodyOf(destination))
    {
        endGlobalScript(element);
        return;
    }
    const btVector3 to = bodyOrigin(destination);
    slideNamed(element, "ZAMK", to.x(), to.y(), kLockStep);
}

void onCH12WAVESTART(SceneObject*, So_Addition*)
{
    SceneObject* spawn = findNamed("SPAWN1");
    if (!spawn || !currentPlayerObject())
        return;
    spawn->addAddition(parseScript(kWaveScripts[0]));
    startGlobalScript("CH12ZAMK");
}

void onCH12WAVE2START(SceneObject*, So_Addition* element)
{
    waitForWave("CH12WAVE2", element);
}

void onCH12WAVE2(SceneObject* owner, So_Addition* element)
{
    startWave(2, owner, element);
}

void onCH12WAVE3START(SceneObject*, So_Addition* element)
{
    waitForWave("CH12WAVE3", element);
}

void onCH12WAVE3(SceneObject* owner, So_Addition* element)
{
    startWave(3, owner, element);
}

void onCH12WAVE4START(SceneObject*, So_Addition* element)
{
    waitForWave("CH12WAVE4", element);
}

void onCH12WAVE4(SceneObject* owner, So_Addition* element)
{
    startWave(4, owner, element);
}

void onCH12KONIECWAVEI(SceneObject*, So_Addition* element)
{
    if (SceneObject* spawn = findNamed("SPAWN1"))
        spawn->addAddition(parseScript("CH12KONIECWAVE"));
    endGlobalScript(element);
}

void onCH12KONIECWAVE(SceneObject* owner, So_Addition*)
{
    if (!inGame || anyEnemyLeft())
        return;
    if (SceneObject* field = findNamed("GRAVITY"))
    {
        startGlobalScript("LOCK SOUND mystery.wav REMOVESCRIPT");
        glitter(field);
        field->addAddition(new ForcefieldAdd(kFieldLiftAfterWaves));
        field->addAddition(new SoundSourceAdd("mysteryloop2.wav", kFieldHum));
    }
    // Ends this word and drops the finished wave scripts with it.
    if (owner)
        owner->clearAdditions();
}

void onCH12REMOVEGHOST(SceneObject*, So_Addition*)
{
    if (SceneObject* ghost = findNamed("GHOST"))
        placeBody(ghost, kOutOfSight);
}

void onCH12GHOST(SceneObject* owner, So_Addition*)
{
    if (!bodyOf(owner))
        return;
    SceneObject* ghost = createGhost();
    ghost->addAddition(new ObjectNameAdd("GHOST"));
    ghost->physics->body->getWorldTransform().setOrigin(bodyOrigin(owner));
    SceneManager::getInstance()->addObject(ghost);
    // The player answers after the ghost's seven lines.
    sayLines(kPlayerAnswer);
    ghostVisit(ghost, owner, kGhostFirstLines, std::size(kGhostFirstLines), "anxiety1.wav");
}

void onCH12GHOST2(SceneObject* owner, So_Addition*)
{
    SceneObject* ghost = findNamed("GHOST");
    if (!bodyOf(ghost) || !bodyOf(owner))
        return;
    ghostVisit(ghost, owner, kGhostSecondLines, std::size(kGhostSecondLines), "anxiety2.wav");
}

void onCH12PRET(SceneObject* owner, So_Addition* element)
{
    SceneObject* piece = findNamed("PRET");
    btRigidBody* pieceBody = bodyOf(piece);
    btRigidBody* holderBody = bodyOf(owner);
    if (!pieceBody || !holderBody || piece == owner || !owner->isTouching("PRET") || jointCount(owner) > 0)
        return;
    auto* joint = new myGeneric6DofSpringConstraint(*pieceBody, *holderBody, btTransform::getIdentity(),
                                                    btTransform::getIdentity());
    joint->setAngularLowerLimit(btVector3(0, 0, 0));
    joint->setAngularUpperLimit(btVector3(0, 0, 0));
    stopContactResponse(piece);
    dropHeld();
    PhysicsModule::getInstance()->addJoint(joint);
    startGlobalScript("LOCK SOUND switch.wav DELAY 60 CH12PRE REMOVESCRIPT");
    SceneObject* save = findNamed("SAVE");
    SceneObject* destination = findNamed("SAVEDEST");
    if (bodyOf(save) && bodyOf(destination))
        placeBody(save, bodyOrigin(destination));
    // Last: this ends the word's own chain.
    owner->removeAddition(element);
}

void onCH12PRE(SceneObject*, So_Addition*)
{
    SceneObject* piece = findNamed("PRET");
    btRigidBody* body = bodyOf(piece);
    if (!body)
        return;
    body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    setBodyMass(piece, kPieceMass);
    sayLines(kPieceRemark);
}

void onCH12ENEMIES(SceneObject*, So_Addition*)
{
    for (int i = 1; i <= kGuardMarkers; ++i)
    {
        SceneObject* marker = findNamed("E" + std::to_string(i));
        if (!bodyOf(marker))
            continue;
        const btVector3 at = bodyOrigin(marker);
        enemyAt(at, {btVector3(at.x(), at.y(), 0)}, kGuardSpeed);
    }
}

void onCH12ALTAR(SceneObject*, So_Addition*)
{
    if (anyEnemyLeft())
    {
        if (Player* who = idleCharacter())
            queueLines(who, kEnemiesLeftRemark);
        return;
    }
    if (endingStarted)
        return;
    endingStarted = 1;
    for (int i = 1; i <= kAltarObjects; ++i)
        if (btRigidBody* body = bodyOf(findNamed("ZAR" + std::to_string(i))))
        {
            body->activate(true);
            body->applyImpulse(kAltarPush, kAltarPushAt);
        }
    if (Player* who = idleCharacter())
        queueLines(who, kEndingRemark);
    startGlobalScript("LOCK LOCKMOVEMENT DELAY 400 SOUND mystery.wav CH12PORI DELAY 1000 CH12END REMOVESCRIPT");
}

void onCH12PORI(SceneObject*, So_Addition*)
{
    startGlobalScript("CH12POR");
}

void onCH12POR(SceneObject*, So_Addition* element)
{
    // The chapter's end takes the scene away; the swelling stops with it.
    if (!inGame)
    {
        endGlobalScript(element);
        return;
    }
    SceneObject* light = findNamed("ALIG");
    if (!light)
    {
        endGlobalScript(element);
        return;
    }
    if (ParticleEmiter* emitter = firstEmitterOf(light))
        emitter->properties.rate = kAligGlitter;
    if (LightAdd* glow = firstLightOf(light))
    {
        LightProperties bigger = glow->properties;
        bigger.size += kAligGrowth;
        glow->setProperties(bigger);
    }
}
