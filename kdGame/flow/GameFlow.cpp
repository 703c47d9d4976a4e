/*
 * Runs the game by queueing scripts whose words call back into registered functions. A start from
 * the menu resets the shared flags, queues the death check, and queues a script that fades out and
 * ends in a word for an intro or a load. firstChapter and loadLastSave rebuild the scene, set up
 * the player and then set inGame. From then on the death check watches currentPlayer, and once it
 * is gone queues a reload or the bad ending. A load that fails goes through abandonGame to the
 * menu.
 */
#include "flow/GameFlow.h"

#include "core/Config.h"
#include "core/EngineError.h"
#include "core/Files.h"
#include "flow/GameInput.h"
#include "flow/IntroScene.h"
#include "flow/PlayerSetup.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/ParticleEmiter.h"
#include "input/InputModule.h"
#include "menus/MenuPanel.h"
#include "menus/PauseMenu.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "physicsModule/btFixedWorld.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/CallbackRegistry.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"
#include "sound/SoundManager.h"

#include <SDL/SDL_mixer.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cstdio>
#include <limits>

namespace {
constexpr int kMixerChannels = 64;
constexpr int kSoundFadeMs = 4000;
constexpr float kIntroZoom = 1.3f;
constexpr float kFirstStartX = 1050.0f;
constexpr float kFirstStartY = 150.0f;
// A player this far under the lowest fixed body of the map has nothing left to land on.
constexpr float kFallenBelowMap = 500.0f;

// This script has no REMOVESCRIPT word; checkForPlayerDeath clears it along with all others when
// the player dies.
const char* const kDeathCheck = "CHECKINGFORPLAYERDEATH";
const char* const kNewGameScript =
    "ZOOMIN LOCK SOUND anxiety7.wav -V 60 DELAY 50 FADEALLTOWHITE DELAY 150 REMOVEALLGUI CH1REF REMOVESCRIPT";
const char* const kContinueScript = "ZOOMIN LOCK SOUND anxiety7.wav -V 60 DELAY 50 FADEALLTOWHITE DELAY 150 "
                                    "REMOVEALLGUI FADENORMAL LOADLASTSAVE REMOVESCRIPT";
// Delays count physics steps, sixty to a second: DELAY 10 and DELAYORKEY 190 together hold a text
// for about 3.3 seconds, unless a key cuts the second wait short. INEWGAME1 at the end runs
// firstChapter.
const char* const kFirstIntroScript =
    "LOCK FADENORMAL DELAY 300 CH1T1 DELAY 10 DELAYORKEY 190 CH1T2 DELAY 10 DELAYORKEY 190 CH1T3 CH1T4 DELAY 10 "
    "DELAYORKEY 190 CH1T5 DELAY 10 DELAYORKEY 190 CH1T6 DELAY 10 DELAYORKEY 190 CH1T7 DELAY 10 DELAYORKEY 190 CH1T8 "
    "DELAY 10 DELAYORKEY 190 CH1T9 DELAY 10 DELAYORKEY 190 CH1T10 DELAY 10 DELAYORKEY 190 CH1T11 DELAY 10 DELAYORKEY "
    "190 CH1T12 DELAY 10 DELAYORKEY 190 CH1T13 DELAY 10 DELAYORKEY 190 CH1T14 DELAY 10 DELAYORKEY 190 CH1T15 DELAY "
    "100  FADEALLTOWHITE DELAY 200 TIP -1 INEWGAME1 REMOVESCRIPT";
const char* const kFirstChapterScript = "LOCK LOCKMOVEMENT DELAY 100 CHAPTER1 REMOVESCRIPT";
// The delay gives the fade time to cover the screen before LOADLASTSAVE swaps the scene.
const char* const kReloadScript = "LOCK FADEALLTOBLACK DELAY 100 LOADLASTSAVE FADENORMAL REMOVESCRIPT";
const char* const kBadEndingScript =
    "LOCK FADEALLTOBLACK DELAY 100 AMBIENT 0 FADENORMAL BADENDING1 TIP 332 DELAY 150 DELAYORKEY 20000 "
    "FADEALLTOBLACK DELAY 200 TIP 333 FADENORMAL DELAY 150 DELAYORKEY 20000 FADEALLTOBLACK DELAY 150 TIP -1 "
    "CREATEMENU FADENORMAL REMOVESCRIPT";
const char* const kSecondChapterScript = "LOCK CHAPTER2INTRO REMOVESCRIPT";

bool chapterOneRegistered = false;
bool chapterOneKnockedOut = false;

void addScript(const std::string& text)
{
    PhysicsModule::getInstance()->addScript(parseScript(text));
}

// Chapter 1's end leads into chapter 2 once per start of the chapter, however often it fires.
void newChapterOneRun()
{
    chapterOneKnockedOut = false;
}

// The intro's words: each shows its text and sets its own copy of the glow on the intro emitter.
void registerFirstIntroWords()
{
    // Steps count from 1 so that the names match CH1T1, CH1T2 and so on in kFirstIntroScript.
    for (int k = 1; k <= kGlowStepCount; ++k)
        registerCallback("CH1T" + std::to_string(k), makeGlowStepWord(firstIntroStep(k), firstIntroGlow()));
}

// Reached through CH1REF, the last step of kNewGameScript. It shows the object startNewGame made
// and hands over to the intro's own script.
void firstIntroScene(SceneObject*, So_Addition*)
{
    clearToIntro(0, 0, 0);
    if (!introObject)
        return;
    SceneManager::getInstance()->addObject(introObject);
    useLockedCamera(introObject, 1.0f, kIntroZoom);
    addScript(kFirstIntroScript);
}

void firstChapter(SceneObject*, So_Addition*)
{
    SceneManager* scene = SceneManager::getInstance();
    scene->removeAllObjects();
    SceneData data;
    try
    {
        data = loadSceneFile(dataPath + "maps\\CHAPTER1.kdm", true);
    }
    catch (const EngineError& error)
    {
        // The old scene is already gone by now, so there is nothing to go on playing and the menu
        // is the only way on.
        abandonGame(error.what());
        return;
    }
    scene->addObjects(data);
    auto* player = new TestPlayer();
    player->physics->body->getWorldTransform().setOrigin(btVector3(kFirstStartX, kFirstStartY, 0));
    scene->addObject(player);
    scene->currentPlayer = player;
    useLockedCamera(player, 1.0f, kIntroZoom);
    releaseGameLocks();
    newChapterOneRun();
    addScript(kFirstChapterScript);
    // Set only once currentPlayer is in place: the death check takes inGame without a current
    // player for a death.
    inGame = true;
    if (GraphicsModule::exists())
    {
        // White with no opacity: the intro ended in a fade to white, and keeping the colour lets
        // only the opacity fall, so the map emerges from white.
        const float clear[4] = {1, 1, 1, 0};
        GraphicsModule::getInstance()->fadeFullScreen(nullptr, clear);
    }
}

// Takes the save's text from the scene cache, reading the file into the cache only on a miss, and
// builds the scene from it. It serves both the menu's continue and the reload after a death, so it
// resets the locks and chapter 1's end mark itself.
void loadLastSave(SceneObject*, So_Addition*)
{
    SceneManager* scene = SceneManager::getInstance();
    scene->removeAllObjects();
    std::string name;
    try
    {
        name = getModifier("ACTUAL_SAVE");
    }
    catch (const EngineError& error)
    {
        abandonGame(error.what());
        return;
    }
    const std::string path = userPath + "save\\" + name;
    std::stringstream* text = scene->cachedScene(path);
    if (!text)
    {
        try
        {
            scene->cacheSceneFile(path);
            text = scene->cachedScene(path);
        }
        catch (const EngineError& error)
        {
            // Only printed here: text stays null, and the check below gives up the load.
            std::printf("%s\n", error.what());
        }
    }
    if (!text)
    {
        abandonGame("bug with save :(");
        return;
    }
    SceneData data;
    try
    {
        data = readCachedScene(*text);
    }
    catch (const EngineError& error)
    {
        // Read afresh next time, in case the file is written again.
        scene->evictCachedScene(path);
        abandonGame(path + ": " + error.what());
        return;
    }
    scene->addObjects(data);
    releaseGameLocks();
    newChapterOneRun();
    // The save may hold either kind of player, and the name given in makePlayer tells them apart.
    // This has to follow addObjects, since the name is looked up in the scene.
    if (!setupPlayerCamera(scene->getObject("EVILPLAYERLVL") != nullptr))
    {
        abandonGame(path + ": no player in the save");
        return;
    }
    // A death removes every script, the check's own included, before the reload is queued, so the
    // check must be queued again here.
    addScript(kDeathCheck);
    fadeOutAllSounds();
    inGame = true;
}

// The bottom of the lowest fixed body in the world; +infinity when there is none.
float lowestFixedBody()
{
    float lowest = std::numeric_limits<float>::infinity();
    const btCollisionObjectArray& all = PhysicsModule::getInstance()->getWorld()->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
    {
        const btCollisionObject* object = all[i];
        if (!object->isStaticOrKinematicObject())
            continue;
        btVector3 low, high;
        // The box is taken in world space, so a tilted floor counts by its lowest corner.
        object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
        lowest = std::min(lowest, low.y());
    }
    return lowest;
}

// A player who has fallen out of the map would fall for ever: it loses all its health there and
// dies on its next step, and the death is counted and the save reloaded as for any other.
void breakFallenPlayer(SceneObject* current)
{
    Player* player = current ? current->asPlayer() : nullptr;
    // Health below zero means the player is already dying, and it is left alone.
    if (!player || player->statistics.health < 0 || !player->physics || !player->physics->body)
        return;
    // With the lowest fixed body ending at y = -200 the limit is -700: a player at -650 is still
    // falling, one at -701 is lost.
    if (player->physics->body->getWorldTransform().getOrigin().y() < lowestFixedBody() - kFallenBelowMap)
        player->statistics.health = -1;
}

void checkForPlayerDeath(SceneObject*, So_Addition*)
{
    SceneManager* scene = SceneManager::getInstance();
    // An absent player is no death while the simulation is paused or no game is in play; intros
    // and chapter changes empty the scene too.
    if (!simulationEnabled || !inGame)
        return;
    if (scene->currentPlayer)
    {
        // This only lowers the health. The death itself is handled on a later call, once
        // currentPlayer is null.
        breakFallenPlayer(scene->currentPlayer);
        return;
    }
    PhysicsModule* physics = PhysicsModule::getInstance();
    // Must come before the next script is queued, or that one would be removed as well. Clearing
    // inGame below keeps one death from being counted twice.
    physics->removeAllScripts();
    inGame = false;
    int deaths = 0;
    try
    {
        // A count that cannot be read stays 0, so this death is stored as 1. A failed write is
        // ignored too, so that the reload still follows.
        deaths = getModifierInt("DEATHS");
    }
    catch (const EngineError&)
    {
    }
    try
    {
        setModifierInt("DEATHS", deaths + 1);
    }
    catch (const EngineError&)
    {
    }
    saveConfig();
    // An object named LVL15 in the scene makes the death final: the bad ending runs instead of a
    // reload.
    if (scene->getObject("LVL15"))
    {
        physics->removeAllScripts();
        addScript(kBadEndingScript);
        return;
    }
    addScript(kReloadScript);
}

void badEnding(SceneObject*, So_Addition*)
{
    SceneManager::getInstance()->removeAllObjects();
    fadeOutAllSounds();
    InputModule::getInstance()->removeAllFrames();
    inGame = false;
}

void firstChapterDone(SceneObject*, So_Addition*)
{
    if (chapterOneKnockedOut)
        return;
    chapterOneKnockedOut = true;
    // The scene is emptied next, and a death check still queued would take the missing player for
    // a death.
    inGame = false;
    SceneManager::getInstance()->removeAllObjects();
    if (GraphicsModule::exists())
    {
        GraphicsModule* graphics = GraphicsModule::getInstance();
        graphics->clearFullScreenFade();
        graphics->clearSceneFade();
    }
    markChapterFinished(1);
    addScript(kSecondChapterScript);
}

// What every start from the menu shares.
void beginFromMenu()
{
    cutSceneFlag = 1;
    releaseGameLocks();
    // The check can be queued this early because it does nothing until inGame is set.
    addScript(kDeathCheck);
}
} // namespace

bool startNewGame()
{
    if (menuLock)
        return false;
    beginFromMenu();
    introObject = makeIntroObject(0.0f, 0.0f, 30.0f, 1.0f);
    introEmitter = addGlow(introObject, firstIntroGlow());
    // The words stay registered after a game ends, so a second new game builds a fresh object and
    // emitter but skips this.
    if (!chapterOneRegistered)
    {
        chapterOneRegistered = true;
        registerFirstIntroWords();
        registerCallback("CH1REF", firstIntroScene);
        registerCallback("INEWGAME1", firstChapter);
    }
    addScript(kNewGameScript);
    return true;
}

bool continueGame()
{
    if (menuLock)
        return false;
    beginFromMenu();
    addScript(kContinueScript);
    return true;
}

bool startChapter(int chapter)
{
    // Chapter 1 is refused because it starts through startNewGame, with its own intro object.
    if (menuLock || chapter < 2 || chapter > 15)
        return false;
    beginFromMenu();
    // For chapter 7 the script ends in CHAPTER7INTRO, the word that the chapter's own registration
    // provides.
    addScript("ZOOMIN LOCK SOUND anxiety7.wav -V 60 DELAY 50 FADEALLTOWHITE DELAY 150 REMOVEALLGUI FADENORMAL CHAPTER" +
              std::to_string(chapter) + "INTRO REMOVESCRIPT");
    return true;
}

void registerFlowCallbacks()
{
    trackIntroObjects();
    registerCallback("LOADLASTSAVE", loadLastSave);
    registerCallback("BADENDING1", badEnding);
    registerCallback("CHECKINGFORPLAYERDEATH", checkForPlayerDeath);
}

void registerChapterOneEnd()
{
    registerCallback("CH1KO", firstChapterDone);
}

// It returns normally, so a caller must stop its load right after the call, as those here do.
void abandonGame(const std::string& error)
{
    std::printf("%s\n", error.c_str());
    backToMenu();
}

void releaseGameLocks()
{
    simulationEnabled = true;
    movementLocked = 0;
}

void fadeOutAllSounds()
{
    if (!SoundManager::exists())
        return;
    // The mixer carries out the fades itself, so the call does not wait. Music has no channel
    // number and plays on.
    for (int channel = 0; channel < kMixerChannels; ++channel)
        Mix_FadeOutChannel(channel, kSoundFadeMs);
}
