/*
 * Gives chapter code short steps on the scene and the physics module. Lookups go through
 * namedObject and currentCharacter, which yield null while no SceneManager exists. The speech,
 * slide and let-go steps build on those two and test the result before using it.
 */
#include "chapters1to7/ChapterHelpers.h"

#include "core/Language.h"
#include "physicsModule/PhysicsModule.h"
#include "physicsModule/PhysicsObject.h"
#include "sceneManager/Player.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"
#include "sceneManager/So_Addons/ScriptWords.h"

SceneObject* namedObject(const std::string& name)
{
    return SceneManager::exists() ? SceneManager::getInstance()->getObject(name) : nullptr;
}

Player* currentCharacter()
{
    SceneObject* player = SceneManager::exists() ? SceneManager::getInstance()->currentPlayer : nullptr;
    return player ? player->asPlayer() : nullptr;
}

void startScript(const std::string& text)
{
    if (physicsModule)
        physicsModule->addScript(parseScript(text));
}

void sayLines(const SpokenLine* lines, unsigned long count)
{
    Player* player = currentCharacter();
    if (!player)
        return;
    for (unsigned long i = 0; i < count; ++i)
        player->talk(lines[i].text ? getText(lines[i].text) : std::string(" "), lines[i].steps);
}

void slideStep(const std::string& name, float x, float y, float step, So_Addition* element)
{
    SceneObject* object = namedObject(name);
    // Tested left to right, so moveTowards runs only on an object with physics. Until it reports
    // arrival the script stays and slides again when it next fires.
    if (!object || !object->physics || object->physics->moveTowards(x, y, step))
        physicsModule->removeScript(element);
}

void dropHeld()
{
    if (Player* player = currentCharacter())
        player->releaseHeld(false);
}
