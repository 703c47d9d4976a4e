#include "chapters8to15/Chapter9Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "graphicsModule/ParticleEmiter.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/myGeneric6DofSpringConstraint.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/DamageAdd.h"
#include "sceneManager/So_Addons/ForcefieldAdd.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/SoundSourceAdd.h"
#include "sound/SoundManager.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <iterator>
#include <string>

// Chapter 9: the steering wheel and its wheel, the water that rises and moves again, the colour
// cells and the door they open, the stream, the electric bars and their balls, the plug.
// Its state lives in the objects and in the running global scripts; no level state cell is used.

namespace {
constexpr float kWheelDamping = 0.7f;
constexpr float kSpinToTurn = 1.1f;
constexpr float kTurnPerStep = 0.01f;
constexpr float kStreamStrength = 0.1f;
constexpr float kSpawnOffset = 350.0f;
constexpr int kBarBurst = 200;
const char* const kBubbling = "bubbling.wav";

// One water body's move: its origin goes straight up or down to the marker's height, by the step.
struct WaterMove
{
    const char* water;
    const char* level;
    float step;
};

// Each move in the order the waters are moved; a move ends when all of them have arrived.
constexpr WaterMove kRise[] = {{"WATER3", "HEIGHT1", 0.5f}, {"WATER2", "HEIGHT2", 0.5f}, {"WATER1", "HEIGHT1", 0.5f}};
constexpr WaterMove kSecondMove[] = {
    {"WATER3", "HEIGHT4", 0.22f}, {"WATER2", "HEIGHT5", 0.4f}, {"WATER1", "HEIGHT4", 0.22f}};

// The blocker leaves at once: it arrives in the first step from anywhere within 10000 of there.
constexpr float kBlockerAway[2] = {-6000.0f, -6000.0f};
constexpr float kBlockerStep = 10000.22f;

// Whether every water and marker of the move is there with its body.
template <size_t N> bool allPresent(const WaterMove (&moves)[N])
{
    for (const WaterMove& move : moves)
        if (!bodyOf(findNamed(move.water)) || !bodyOf(findNamed(move.level)))
            return false;
    return true;
}

// Moves every water one step; true when all arrived in this step. Each is moved even when an
// earlier one has not arrived.
template <size_t N> bool stepWaters(const WaterMove (&moves)[N])
{
    bool all = true;
    for (const WaterMove& move : moves)
    {
        SceneObject* water = findNamed(move.water);
        const float x = bodyOrigin(water).x();
        const float y = bodyOrigin(findNamed(move.level)).y();
        all = slideToward(water, x, y, move.step) && all;
    }
    return all;
}

// Ownerless and at full volume, heard wherever the camera is; once it plays, each call only sets
// its channel's volume again.
void keepBubbling()
{
    constexpr int kFullVolume = 128;
    SoundManager::getInstance()->playFor(kBubbling, 0, 0, 0, kNoOwner, kFullVolume, false);
}

void spray(SceneObject* object, float rate)
{
    if (ParticleEmiter* emitter = firstEmitterOf(object))
    {
        emitter->randomSpeed = true;
        emitter->properties.rate = rate;
    }
}

void removeFirst(SceneObject* owner, int type)
{
    if (So_Addition* addition = owner->getAddition(type))
        owner->removeAddition(addition);
}

// Which blocks may cover each cell, in the order the cells are tested.
struct ColourCell
{
    const char* cell;
    char colour;
};
constexpr ColourCell kCells[] = {{"C1", 'B'}, {"C2", 'B'}, {"C3", 'G'}, {"C4", 'R'}, {"C5", 'R'},
                                 {"C6", 'G'}, {"C7", 'B'}, {"C8", 'G'}, {"C9", 'R'}};
constexpr int kBlocksPerColour = 3;

bool covered(const SceneObject* cell, char colour)
{
    for (int n = 1; n <= kBlocksPerColour; ++n)
        if (cell->isTouching(std::string(1, colour) + std::to_string(n)))
            return true;
    return false;
}

// The bar goes harmless and silent for good once the ball of its colour touches it; the ball is
// taken out at the step's end, so every object after the bar in the list still updates this step.
void disarmBar(SceneObject* bar, So_Addition* element, const char* ball)
{
    if (!bar || !bar->isTouching(ball))
        return;
    playElectroSound(bar);
    if (SceneObject* found = findNamed(ball))
    {
        Player* character = currentCharacter();
        Hands* hands = character ? character->hands() : nullptr;
        if (hands && hands->heldObject == found)
            character->releaseHeld(true);
        SceneManager::getInstance()->deleteLater(found);
    }
    if (ParticleEmiter* emitter = firstEmitterOf(bar))
    {
        emitter->accumulator += kBarBurst;
        emitter->properties.rate = 0;
    }
    removeFirst(bar, DamageAdd::kType);
    removeFirst(bar, SoundSourceAdd::kType);
    removeScriptOf(bar, element);
}
} // namespace

void onCHAPTER9TEXT(SceneObject*, So_Addition*)
{
    showTimedChapterTitle(9);
}

void onCH9STER(SceneObject* owner, So_Addition*)
{
    SceneObject* wheel = findNamed("KOLO");
    btRigidBody* wheelBody = bodyOf(wheel);
    btRigidBody* steering = bodyOf(owner);
    if (!wheelBody || !steering)
        return;
    steering->setDamping(kWheelDamping, kWheelDamping);
    const float spin = steering->getAngularVelocity().z();
    if (std::fabs(spin) <= kSpinToTurn)
        return;
    btTransform& at = wheelBody->getWorldTransform();
    const btMatrix3x3& turn = at.getBasis();
    const float angle = std::atan2(turn[1][0], turn[0][0]) + (spin > 0 ? kTurnPerStep : -kTurnPerStep);
    at.setRotation(btQuaternion(btVector3(0, 0, 1), angle));
    PhysicsModule::getInstance()->refreshBounds(wheel->physics);
}

void onCH9WATERUP(SceneObject*, So_Addition*)
{
    startGlobalScriptStopping("CH9WATERUPI", kBubbling);
}

void onCH9WATERUPI(SceneObject*, So_Addition* element)
{
    if (!allPresent(kRise))
    {
        endGlobalScript(element);
        return;
    }
    keepBubbling();
    if (stepWaters(kRise))
        endGlobalScript(element);
}

void onCH9WATEREND(SceneObject*, So_Addition*)
{
    if (SceneObject* marker = findNamed("NIE"))
        removeFirst(marker, ObjectNameAdd::kType);
    startGlobalScriptStopping("CH9WATERENDI", kBubbling);
}

void onCH9WATERENDI(SceneObject*, So_Addition* element)
{
    SceneObject* spout = findNamed("TRYSK");
    SceneObject* blocker = findNamed("ODTRYSK");
    if (!allPresent(kSecondMove) || !spout || !bodyOf(blocker))
    {
        endGlobalScript(element);
        return;
    }
    spray(spout, 1);
    keepBubbling();
    bool all = stepWaters(kSecondMove);
    all = slideToward(blocker, kBlockerAway[0], kBlockerAway[1], kBlockerStep) && all;
    if (!all)
        return;
    if (ParticleEmiter* emitter = firstEmitterOf(spout))
        emitter->properties.rate = 0;
    endGlobalScript(element);
}

void onCH9CHECKCOLORS(SceneObject* owner, So_Addition* element)
{
    if (!owner)
        return;
    const SceneObject* cells[std::size(kCells)];
    for (size_t i = 0; i < std::size(kCells); ++i)
        if (!(cells[i] = findNamed(kCells[i].cell)))
            return;
    for (size_t i = 0; i < std::size(kCells); ++i)
        if (!covered(cells[i], kCells[i].colour))
            return;
    startGlobalScript("LOCK SOUND kick1.wav CH9COLORSDONE REMOVESCRIPT");
    removeScriptOf(owner, element);
}

void onCH9COLORSDONE(SceneObject*, So_Addition*)
{
    SceneObject* cover = findNamed("OBSCUR");
    if (auto* fade = cover ? static_cast<ObscuredAdd*>(cover->getAddition(ObscuredAdd::kType)) : nullptr)
    {
        fade->touched = true;
        fade->settled = false;
    }
    startGlobalScript("CH9DOOR");
}

void onCH9DOOR(SceneObject*, So_Addition* element)
{
    SceneObject* door = findNamed("DOOR");
    SceneObject* end = findNamed("DOORDEST");
    if (!bodyOf(door) || !bodyOf(end))
        return;
    const btVector3 at = bodyOrigin(end);
    if (slideToward(door, at.x(), at.y(), 0.21f))
        endGlobalScript(element);
}

void onCH9APPLYSTREAM(SceneObject*, So_Addition*)
{
    SceneObject* stream = findNamed("STREAM");
    if (!stream || findNamed("NIE"))
        return;
    spray(stream, 1);
    if (!stream->getAddition(ForcefieldAdd::kType))
        stream->addAddition(new ForcefieldAdd(kStreamStrength));
}

void onCH9REDBAR(SceneObject* owner, So_Addition* element)
{
    disarmBar(owner, element, "REDBALL");
}

void onCH9GREENBAR(SceneObject* owner, So_Addition* element)
{
    disarmBar(owner, element, "GREENBALL");
}

void onCH9YELLOWBAR(SceneObject* owner, So_Addition* element)
{
    disarmBar(owner, element, "YELLOWBALL");
}

void onCH9SPAWN(SceneObject* owner, So_Addition*)
{
    if (!bodyOf(owner))
        return;
    spawnSettledEnemy(bodyOrigin(owner) - btVector3(kSpawnOffset, 0, 0));
}

void onCH9LACZ(SceneObject* owner, So_Addition*)
{
    btRigidBody* plug = bodyOf(owner);
    if (!plug || jointCount(owner) != 1 || !owner->isTouching("LACZ"))
        return;
    btRigidBody* socket = bodyOf(findNamed("LACZ"));
    if (!socket)
        return;
    const btTransform inSocket(btMatrix3x3::getIdentity(), btVector3(0, 30, 0));
    PhysicsModule::getInstance()->addJoint(
        new myGeneric6DofSpringConstraint(*socket, *plug, inSocket, btTransform::getIdentity()));
    startGlobalScript("LOCK SOUND switch.wav REMOVESCRIPT");
}
