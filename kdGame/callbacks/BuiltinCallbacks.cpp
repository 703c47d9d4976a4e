#include "callbacks/BuiltinCallbacks.h"

#include "core/Config.h"
#include "core/Files.h"
#include "core/Language.h"
#include "flow/GameFlags.h"
#include "flow/GameInput.h"
#include "graphicsModule/Camera.h"
#include "graphicsModule/GraphicsModule.h"
#include "input/InputModule.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Hands.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ScriptWords.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdio>

const char* const kSaveSequenceScript =
    "LOCK LOCKSIM FADEALLTOWHITE SOUND whisp.wav DELAY 25 FADENORMAL DELAY 25 FADEALLTOWHITE DELAY 25 FADENORMAL "
    "DELAY 25 FADEALLTOWHITE ISAVEGAME DELAY 25 FADENORMAL UNLOCKSIM DELAY 50 REMOVESCRIPT";

std::function<std::tm()> saveClock = [] {
    std::time_t now = std::time(nullptr);
    return *std::localtime(&now);
};

std::string saveFileName(const std::tm& when)
{
    return "save" + std::to_string(when.tm_year + 1900) + "-" + std::to_string(when.tm_mon + 1) + "-" +
           std::to_string(when.tm_mday) + "_" + std::to_string(when.tm_hour) + ";" + std::to_string(when.tm_min) +
           ";" + std::to_string(when.tm_sec) + ".kdm";
}

namespace {
// The overlay colours of the fades: where a fade starts and where it heads.
const float kWhiteClear[4] = {1, 1, 1, 0};
const float kWhite[4] = {1, 1, 1, 1};
const float kBlueClear[4] = {0, 0, 0.5f, 0};
const float kHalfBlue[4] = {0, 0, 0.5f, 0.5f};
const float kHalfWhite[4] = {0.5f, 0.5f, 0.5f, 0.5f};
const float kBlackClear[4] = {0, 0, 0, 0};
const float kBlack[4] = {0, 0, 0, 1};

constexpr float kZoomStep = 1.01f;
constexpr float kLightMass = 18.0f;
constexpr float kHeavyInertiaMass = 100.7f;

GraphicsModule* graphics()
{
    return GraphicsModule::exists() ? GraphicsModule::getInstance() : nullptr;
}

Player* currentPlayer()
{
    SceneObject* player = SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
    return player ? player->asPlayer() : nullptr;
}

// The characters are kinds 1, 4 and 5; 5 is an enemy.
Player* characterOf(SceneObject* owner)
{
    return owner ? owner->asPlayer() : nullptr;
}

Player* enemyOf(SceneObject* owner)
{
    return owner && owner->kind == SceneObject::kKindEvilPlayer ? owner->asPlayer() : nullptr;
}

// A line of speech: a language text, or 0 for a blank pause.
struct Line
{
    unsigned text;
    int steps;
};

template <size_t N> void say(const Line (&lines)[N])
{
    Player* player = currentPlayer();
    if (!player)
        return;
    for (const Line& line : lines)
        player->talk(line.text ? getText(line.text) : std::string(" "), line.steps);
}

// TALK21 to TALK27: the player's queue is emptied first, then one line of TALK2 and its pause.
template <size_t N> void sayInstead(const Line (&lines)[N])
{
    if (Player* player = currentPlayer())
        player->stopTalk();
    say(lines);
}

const Line kTalk1[] = {{10, 180}, {0, 50}, {11, 120}, {0, 50}, {12, 190}, {0, 20}, {13, 180},
                       {0, 50},   {14, 220}, {0, 20}, {15, 190}, {0, 20}, {16, 290}};
const Line kTalk2[] = {{35, 90}, {0, 40}, {36, 190}, {0, 80}, {37, 190}, {0, 80}, {38, 150},
                       {0, 70},  {39, 140}, {0, 199}, {40, 190}, {0, 20}, {41, 150}};
const Line kTalk21[] = {{35, 90}, {0, 40}};
const Line kTalk22[] = {{36, 190}, {0, 80}};
const Line kTalk23[] = {{37, 190}, {0, 80}};
const Line kTalk24[] = {{38, 150}, {0, 70}};
const Line kTalk25[] = {{39, 140}, {0, 199}};
const Line kTalk26[] = {{40, 190}, {0, 20}};
const Line kTalk27[] = {{41, 150}};

// What the hands let go of for a save, and where they gripped it.
struct LetGo
{
    SceneObject* object = nullptr;
    btVector3 grip{0, 0, 0};
};

// Stops the player and what it carries, and lets go of the carried body so that the save holds it
// without the holding joint.
LetGo stillForSave(Player& player)
{
    if (player.physics)
        player.physics->body->setLinearVelocity(btVector3(0, 0, 0));
    Hands* hands = player.hands();
    if (!hands || !hands->heldObject)
        return {};
    if (hands->heldObject->physics)
        hands->heldObject->physics->body->setLinearVelocity(btVector3(0, 0, 0));
    LetGo letGo{hands->heldObject, hands->gripPoint};
    if (!hands->release(true))
        return {};
    return letGo;
}
} // namespace

void onZOOMIN(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics(); g && g->camera)
        g->camera->setZoom(g->camera->getTargetZoom() * kZoomStep);
}

void onFADEALLTOWHITE(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
        g->fadeFullScreen(kWhiteClear, kWhite);
}

void onFADEALLTOBLUE(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
        g->fadeFullScreen(kBlueClear, kHalfBlue);
}

void onFADEALLHALFWHITE(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
        g->fadeFullScreen(nullptr, kHalfWhite);
}

void onFADEALLTOBLACK(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
        g->fadeFullScreen(kBlackClear, kBlack);
}

void onFADESCENETOWHITE(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
        g->fadeScene(kWhiteClear, kWhite);
}

void onREMOVEALLGUI(SceneObject*, So_Addition*)
{
    if (!InputModule::exists())
        return;
    InputModule::getInstance()->removeAllFrames();
    chapterTitleFrame = nullptr;
}

void onFADENORMAL(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
    {
        g->clearFullScreenFade();
        g->clearSceneFade();
    }
}

void onFADEALLTONORMAL(SceneObject*, So_Addition*)
{
    if (GraphicsModule* g = graphics())
        g->clearFullScreenFade();
}

void onSTOPTALK(SceneObject*, So_Addition*)
{
    if (Player* player = currentPlayer())
        player->stopTalk();
}

// CUTON shares CUTOFF's body: both clear the flag, and the chapters' scripts rely on that.
void onCUTOFF(SceneObject*, So_Addition*)
{
    cutSceneFlag = 0;
}

void onCUTON(SceneObject* owner, So_Addition* element)
{
    onCUTOFF(owner, element);
}

void onISAVEGAME(SceneObject*, So_Addition*)
{
    Player* player = currentPlayer();
    if (!player)
        return;
    std::tm when = saveClock();
    const LetGo released = stillForSave(*player);
    std::string name = saveFileName(when);
    if (SceneManager::getInstance()->saveSceneFile(userPath + "save\\" + name))
    {
        // Only a save that is on disk may be the one the menu continues from.
        setModifier("ACTUAL_SAVE", name);
        saveConfig();
    }
    else
        std::printf("the game could not be saved as %s\n", name.c_str());
    // The player carries on holding it: the hold kept the two bodies from touching, so a fresh pick
    // would find nothing to take.
    if (released.object)
        if (Hands* hands = player->hands(); hands && !hands->holdAgain(released.object, released.grip, true))
            hands->tryPick(true);
}

void onSAVEGAME(SceneObject*, So_Addition*)
{
    if (physicsModule)
        physicsModule->addScript(parseScript(kSaveSequenceScript));
}

void onTALK1(SceneObject*, So_Addition*)
{
    say(kTalk1);
}

void onTALK2(SceneObject*, So_Addition*)
{
    say(kTalk2);
}

void onTALK21(SceneObject*, So_Addition*)
{
    sayInstead(kTalk21);
}

void onTALK22(SceneObject*, So_Addition*)
{
    sayInstead(kTalk22);
}

void onTALK23(SceneObject*, So_Addition*)
{
    sayInstead(kTalk23);
}

void onTALK24(SceneObject*, So_Addition*)
{
    sayInstead(kTalk24);
}

void onTALK25(SceneObject*, So_Addition*)
{
    sayInstead(kTalk25);
}

void onTALK26(SceneObject*, So_Addition*)
{
    sayInstead(kTalk26);
}

void onTALK27(SceneObject*, So_Addition*)
{
    sayInstead(kTalk27);
}

void onXNXX(SceneObject* owner, So_Addition*)
{
    if (Player* enemy = enemyOf(owner))
        enemy->statistics.speed = 200;
}

// Light but slow to turn: the mass of 18 with the inertia of a body of 100.7.
void onXNXX1(SceneObject* owner, So_Addition*)
{
    btRigidBody* body = owner && owner->physics ? owner->physics->body : nullptr;
    if (!body)
        return;
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(kHeavyInertiaMass, inertia);
    body->setMassProps(kLightMass, inertia);
    body->updateInertiaTensor();
}

namespace {
void setSpeedAndJump(SceneObject* owner, float enemySpeed)
{
    Player* character = characterOf(owner);
    if (!character)
        return;
    if (enemyOf(owner))
        character->statistics.speed = enemySpeed;
    character->statistics.jumpStrength = 160;
}
} // namespace

void onXNXX2(SceneObject* owner, So_Addition*)
{
    setSpeedAndJump(owner, 220);
}

void onXNXX3(SceneObject* owner, So_Addition*)
{
    setSpeedAndJump(owner, 420);
}

void onREMOVEJOINT(SceneObject* owner, So_Addition*)
{
    btRigidBody* body = owner && owner->physics ? owner->physics->body : nullptr;
    if (body && body->getNumConstraintRefs() > 0 && physicsModule)
        physicsModule->removeJoint(body->getConstraintRef(0));
}

// Does nothing by design: old chapter 1 maps still name it.
void onCHAPTER1CUT(SceneObject*, So_Addition*) {}

void onLOCKMOVEMENT(SceneObject*, So_Addition*)
{
    movementLocked = 1;
    // Letting go of the up key only clears its flag, so releasing it is the same clearing.
    if (Player* player = currentPlayer())
        player->clearMoveFlags();
}

void onUNLOCKMOVEMENT(SceneObject*, So_Addition*)
{
    movementLocked = 0;
}

void onLOCKSIM(SceneObject*, So_Addition*)
{
    simulationEnabled = false;
}

void onUNLOCKSIM(SceneObject*, So_Addition*)
{
    simulationEnabled = true;
}

void onENDCHAPTER(SceneObject*, So_Addition*)
{
    if (!SceneManager::exists() || !SceneManager::getInstance()->currentPlayer || !chapterTitleFrame)
        return;
    if (InputModule::exists() && InputModule::getInstance()->hasFrame(chapterTitleFrame))
        InputModule::getInstance()->removeFrame(chapterTitleFrame);
    chapterTitleFrame = nullptr;
}

void onREMOVESCRIPT(SceneObject*, So_Addition* element)
{
    // Only queued: the chain is removed at the end of the step, so the words behind still run.
    if (physicsModule)
        physicsModule->removeScript(element);
}

void onREMOVEOBJECT(SceneObject* owner, So_Addition*)
{
    if (owner && SceneManager::exists())
        SceneManager::getInstance()->deleteLater(owner);
}
