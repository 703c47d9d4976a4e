/*
 * Makes a character of the loaded scene playable and keeps the finished chapters in the config.
 * setupPlayerCamera resets input and level state, searches the scene and hands what it finds to
 * takeOver, so the scene must be filled before the call. Progress is changed by reading the stored
 * bits, setting one and writing all of them back.
 */
#include "flow/PlayerSetup.h"

#include "levels/LevelToolkit.h"
#include "core/Config.h"
#include "flow/GameFlow.h"
#include "flow/GameInput.h"
#include "flow/IntroScene.h"
#include "graphicsModule/GraphicsModule.h"
#include "input/InputModule.h"
#include "menus/MenuPanel.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace {
const char* const kProgressKey = "MAGIC_NUMBER";
constexpr float kPlayZoom = 1.3f;

void takeOver(SceneObject* object)
{
    SceneManager::getInstance()->currentPlayer = object;
    // Drawn at once where it stands, not swept in from where the last scene left its transforms.
    const btTransform& now = object->physics->body->getWorldTransform();
    object->physics->renderTransform = now;
    object->physics->previousTransform = now;
    // The camera starts on the character: no easing from where the last one looked.
    useLockedCamera(object, 1.0f, kPlayZoom);
    // An object that is not a Player still becomes the current one; only the health is skipped.
    if (auto* character = dynamic_cast<Player*>(object))
        character->statistics.health = 100;
    inGame = true;
}
} // namespace

ProgressBits getMagicNumber()
{
    return ProgressBits::fromConfig(kProgressKey);
}

void setMagicNumber(const ProgressBits& bits)
{
    bits.storeInConfig(kProgressKey);
    saveConfig();
}

// Chapter 3 sets bit 2. A chapter outside 1 to 15 changes no bit, though the config is still
// written.
void markChapterFinished(int chapter)
{
    ProgressBits bits = getMagicNumber();
    bits.set(chapter - 1);
    setMagicNumber(bits);
}

// The reset comes before the search, so it happens even when the result is false; currentPlayer
// and inGame then keep their old values.
bool setupPlayerCamera(bool enemyMode)
{
    movementLocked = 0;
    std::fill(levelState, levelState + kLevelStateCells, 0);
    if (InputModule::exists())
        InputModule::getInstance()->removeAllFrames();
    // The frames have just been removed, so this must not go on naming one.
    subMenuFrame = nullptr;

    SceneManager* scene = SceneManager::getInstance();
    if (enemyMode)
    {
        SceneObject* enemy = scene->getObject("EVILPLAYERLVL");
        if (!enemy || !enemy->physics || !enemy->physics->body)
            return false;
        takeOver(enemy);
        return true;
    }
    bool found = false;
    // With several, the last one added ends as the player.
    const std::vector<SceneObject*> objects = scene->sceneObjects;
    for (SceneObject* object : objects)
        if (object->kind == SceneObject::kKindTestPlayer && object->physics && object->physics->body)
        {
            takeOver(object);
            found = true;
        }
    return found;
}
