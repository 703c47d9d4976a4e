/*
 * Starts play in one map by reading it whole, choosing the player and only then touching the
 * scene. Both failures return before that point, so a false result leaves the current player,
 * camera and overlays as they were. Without a graphics module the map still starts, but no camera
 * is set.
 */
#include "flow/MapStart.h"

#include "core/EngineError.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/InterfaceGraphicsObject.h"
#include "graphicsModule/LockedCamera.h"
#include "sceneManager/SceneFile.h"
#include "sceneManager/SceneManager.h"
#include "sceneManager/SceneObject.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kPlayZoom = 1.0f;
} // namespace

bool startInMap(const std::string& path)
{
    SceneData data;
    try
    {
        data = loadSceneFile(path, true);
    }
    catch (const EngineError& error)
    {
        std::printf("%s\n", error.what());
        return false;
    }
    auto player = std::find_if(data.objects.begin(), data.objects.end(),
                               [](SceneObject* object) { return object->kind == SceneObject::kKindTestPlayer; });
    if (player == data.objects.end())
    {
        std::printf("%s: no player in the map\n", path.c_str());
        // These objects have not joined the scene, so they have to be released here.
        data.discard();
        return false;
    }
    SceneObject* found = *player;
    SceneManager* scene = SceneManager::getInstance();
    scene->addObjects(data);
    scene->currentPlayer = found;
    if (GraphicsModule::exists())
    {
        GraphicsModule* graphics = GraphicsModule::getInstance();
        graphics->setCamera(new LockedCamera(found, kPlayZoom));
        // Overlays and fade targets are zeroed together; an old target left in place would draw a
        // cleared overlay back towards it.
        graphics->fullScreenOverlay->setColor(0, 0, 0, 0);
        graphics->sceneOverlay->setColor(0, 0, 0, 0);
        std::fill(graphics->fullScreenFadeTarget, graphics->fullScreenFadeTarget + 4, 0.0f);
        std::fill(graphics->sceneFadeTarget, graphics->sceneFadeTarget + 4, 0.0f);
    }
    return true;
}
