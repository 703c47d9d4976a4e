#include "chapters1to7/Chapter1Callbacks.h"

#include "levels/LevelActions.h"
#include "levels/LevelToolkit.h"
#include "flow/GameFlags.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "platform/Glfw2.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ObscuredAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sound/SoundManager.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <string>

namespace {
constexpr unsigned kTitleText = 9;

const char* const kOpeningWithKeys =
    "LOCK DELAY 300 ENDCHAPTER DELAY 50 TALK1 DELAY 1500 UNLOCKMOVEMENT DELAY 200 TIP 17 REMOVESCRIPT";
const char* const kOpeningWithPad =
    "LOCK DELAY 300 ENDCHAPTER DELAY 50 TALK1 DELAY 1500 UNLOCKMOVEMENT DELAY 200 TIP 392 REMOVESCRIPT";

// The two blanks after the last "DELAY 50" make an empty word that only passes on; kept as written.
const char* const kLongCutScene =
    "LOCK LOCKMOVEMENT SOUND whisp.wav DELAY 100 TALK21 DELAY 30 DELAYORKEY 100 TALK22 DELAY 30 DELAYORKEY 240 "
    "TALK23 DELAY 30 DELAYORKEY 240 TALK24 DELAY 30 DELAYORKEY 190 TALK25 DELAY 30 DELAYORKEY 310 SOUND kick2.wav "
    "CH1ENEMY1 TALK26 DELAY 50 SOUND kick1.wav CH1ENEMY3 DELAY 150 SOUND kick.wav CH1ENEMY2 DELAY 50  "
    "UNLOCKMOVEMENT TALK27 DELAY 50 CH1UNEN SOUND anxiety8.wav CUTOFF REMOVESCRIPT";
const char* const kShortCutScene = "LOCK CH1UNEN TALK27 SOUND anxiety8.wav REMOVESCRIPT";

const char* const kEndingWord = "CH1KO";
const char* const kEnding =
    "LOCK LOCKMOVEMENT SOUND kick.wav SOUND mysteryloop1.wav DELAY 300 FADEALLTOWHITE DELAY 300 "
    "CH1KO DELAY 3000 REMOVESCRIPT";

// The player's remarks: a language text (0 for a blank pause) and how many steps it stays.
const SpokenLine kRemarks[] = {{0, 70}, {42, 180}, {0, 30}, {43, 240}, {0, 80}, {44, 180}};

// The named object when it is an enemy; anything else is left alone.
EvilPlayer* enemy(const char* name)
{
    SceneObject* object = findNamed(name);
    return object && object->kind == SceneObject::kKindEvilPlayer ? static_cast<EvilPlayer*>(object) : nullptr;
}

// As the player's touch would: faded out from now on, without running what follows the element.
bool obscure(const char* name)
{
    SceneObject* object = findNamed(name);
    if (!object)
        return false;
    if (auto* element = static_cast<ObscuredAdd*>(object->getAddition(ObscuredAdd::kType)))
    {
        element->touched = true;
        element->settled = false;
    }
    return true;
}

void eyesOf(const char* name)
{
    if (EvilPlayer* found = enemy(name))
        found->eyesOn();
}

// An ending already under way still holds its call of the next chapter; a second one would start
// chapter 2's intro twice.
bool endingUnderway()
{
    if (!physicsModule)
        return false;
    for (const So_Addition* script : physicsModule->globalScripts)
        if (scriptHoldsWord(script, kEndingWord))
            return true;
    return false;
}
} // namespace

void onCH1OBSCUR(SceneObject*, So_Addition*)
{
    if (obscure("OBSCUR") && SoundManager::exists())
        SoundManager::getInstance()->play("anxiety10.wav", 128);
}

void onCH1OBSCURO(SceneObject*, So_Addition*)
{
    obscure("OBSCURO");
}

void onCH1ENEMY1(SceneObject*, So_Addition*)
{
    eyesOf("EN1");
}

void onCH1ENEMY2(SceneObject*, So_Addition*)
{
    eyesOf("EN2");
}

void onCH1ENEMY3(SceneObject*, So_Addition*)
{
    eyesOf("EN3");
}

void onCH1UNEN(SceneObject*, So_Addition*)
{
    if (EvilPlayer* first = enemy("EN1"))
    {
        first->state = EvilPlayer::kHunting;
        first->groan();
    }
    for (const char* name : {"EN2", "EN3"})
        if (EvilPlayer* other = enemy(name))
            other->state = EvilPlayer::kHunting;
}

void onCH1SC(SceneObject*, So_Addition*)
{
    startGlobalScript(cutSceneFlag != 0 ? kLongCutScene : kShortCutScene);
}

void onCH1ER(SceneObject*, So_Addition*)
{
    sayLines(kRemarks);
}

void onCH1END(SceneObject*, So_Addition*)
{
    if (endingUnderway())
        return;
    if (btRigidBody* body = bodyOf(currentCharacter()))
        body->setLinearVelocity(btVector3(0, 0, 0));
    removeFirstJoint(findNamed("ZAP"));
    startGlobalScript(kEnding);
}

void onCHAPTER1(SceneObject*, So_Addition*)
{
    if (!showChapterTitle(kTitleText))
        return;
    // Asked once: a pad plugged in later does not change the tip already chosen.
    const bool pad = glfw().getJoystickParam(GLFW2_JOYSTICK_1, GLFW2_PRESENT) != 0;
    startGlobalScript(pad ? kOpeningWithPad : kOpeningWithKeys);
}
