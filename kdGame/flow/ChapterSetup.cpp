/*
 * Replaces an intro scene with a playable chapter. The scene is emptied and filled from the
 * chapter's map, then the player is built, placed and added, and only after that is its camera set
 * up. The chapter number decides the kind of player, where it starts and whether it is tinted. A
 * short script queued at the end saves the game and brings up the title.
 */
#include "flow/ChapterSetup.h"

#include "core/EngineError.h"
#include "core/Files.h"
#include "flow/GameFlow.h"
#include "flow/PlayerSetup.h"
#include "graphicsModule/GraphicsObject.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/EvilPlayer.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/So_Addons/ObjectNameAdd.h"
#include "sceneManager/So_Addons/ScriptWords.h"
#include "sceneManager/TestPlayer.h"

#include <btBulletDynamicsCommon.h>

namespace {
constexpr int kEnemyChapter = 10;
constexpr int kShadowChapter = 15;
// From this chapter on the map marks the start with an object named STARTPOS.
constexpr int kFirstMarkedChapter = 6;

struct FixedStart
{
    int chapter;
    float x, y;
};
constexpr FixedStart kFixedStarts[] = {{2, -300, 300}, {3, -600, 0}, {4, 0, 600}, {5, -500, 90}};

SceneObject* makePlayer(int chapter)
{
    if (chapter != kEnemyChapter)
        return new TestPlayer();
    auto* enemy = new EvilPlayer();
    // It has no waypoints, so in this state it neither hunts nor walks by itself.
    enemy->state = EvilPlayer::kPatrolling;
    // loadLastSave looks for an object of this name to tell setupPlayerCamera which kind of player
    // the save holds.
    enemy->addAddition(new ObjectNameAdd("EVILPLAYERLVL"));
    return enemy;
}

void placePlayer(int chapter, SceneObject* player)
{
    btTransform& where = player->physics->body->getWorldTransform();
    for (const FixedStart& start : kFixedStarts)
        if (start.chapter == chapter)
            where.setOrigin(btVector3(start.x, start.y, 0));
    // Chapters 2 to 5 got their start from the table above, so chapter 3 begins at (-600, 0);
    // later chapters match no row there.
    if (chapter < kFirstMarkedChapter)
        return;
    const std::vector<SceneObject*>& objects = SceneManager::getInstance()->sceneObjects;
    // The marker is found only because startChapterMap adds the map's objects before it places the
    // player.
    auto marker = SceneManager::findObjectByName(objects.begin(), objects.end(), "STARTPOS");
    // Without a marker the player stays where it was made.
    if (marker != objects.end() && (*marker)->physics && (*marker)->physics->body)
        where.setOrigin((*marker)->physics->body->getWorldTransform().getOrigin());
}
} // namespace

void startChapterMap(int chapter)
{
    SceneManager* scene = SceneManager::getInstance();
    scene->removeAllObjects();
    const std::string path = dataPath + "maps\\CHAPTER" + std::to_string(chapter) + ".kdm";
    SceneData data;
    try
    {
        data = loadSceneFile(path, true);
    }
    catch (const EngineError& error)
    {
        abandonGame(error.what());
        return;
    }
    scene->addObjects(data);

    SceneObject* player = makePlayer(chapter);
    placePlayer(chapter, player);
    scene->addObject(player);
    if (chapter == kShadowChapter && player->graphics)
        player->graphics->setColor(0, 0, 0, 0.5f);
    setupPlayerCamera(chapter == kEnemyChapter);
    // For chapter 7 this is "ISAVEGAME CHAPTER7TEXT REMOVESCRIPT". It comes after the player has
    // joined the scene, because loadLastSave rejects a save without one.
    PhysicsModule::getInstance()->addScript(
        parseScript("ISAVEGAME CHAPTER" + std::to_string(chapter) + "TEXT REMOVESCRIPT"));
}
