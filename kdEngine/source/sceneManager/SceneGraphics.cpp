/*
 * Passes the scene's drawing requests on to the graphics module, and turns them into nothing, or a
 * plain delete, when there is none. The module is looked up afresh in each call, and only after
 * available() has said that it exists, so callers need no check of their own. The ambient colour
 * is the one state kept here, so that it can be set and read back without a window.
 */
#include "sceneManager/SceneGraphics.h"

#include "graphicsModule/Camera.h"
#include "graphicsModule/FreeCamera.h"
#include "graphicsModule/GraphicsModule.h"
#include "graphicsModule/GraphicsObject.h"

namespace sceneGraphics {
namespace {
// The colour of a scene that has not set its own.
constexpr float kDefaultAmbient = 0.2f;
float headlessAmbient[3] = {kDefaultAmbient, kDefaultAmbient, kDefaultAmbient};
} // namespace

bool available()
{
    return GraphicsModule::exists();
}

void add(GraphicsObject* object)
{
    if (object && available())
        GraphicsModule::getInstance()->addObject(object);
}

void remove(GraphicsObject* object)
{
    if (!object)
        return;
    // Ownership ends here either way, so the caller must drop its pointer.
    if (available())
        GraphicsModule::getInstance()->removeObject(object);
    else
        delete object;
}

void detach(GraphicsObject* object)
{
    if (object && available())
        GraphicsModule::getInstance()->detachObject(object);
}

void emitDust(const btVector3& position, unsigned count)
{
    if (available())
        GraphicsModule::getInstance()->emitDust(position, count);
}

void emitBlood(const btVector3& position, unsigned count)
{
    if (available())
        GraphicsModule::getInstance()->emitBlood(position, count);
}

void stepAmbientAndFades()
{
    if (!available())
        return;
    GraphicsModule* graphics = GraphicsModule::getInstance();
    graphics->updateAmbient();
    graphics->updateFades();
}

void releaseCamera(SceneObject* object)
{
    if (!available())
        return;
    GraphicsModule* graphics = GraphicsModule::getInstance();
    Camera* camera = graphics->camera;
    if (!camera || camera->followedObject != object)
        return;
    // Position and zoom are read from the old camera before setCamera replaces it, so the view
    // does not jump.
    graphics->setCamera(new FreeCamera(camera->getX(), camera->getY(), camera->getZoom()));
}

void getAmbientTarget(float& r, float& g, float& b)
{
    const float* target = available() ? GraphicsModule::getInstance()->ambientTarget : headlessAmbient;
    r = target[0];
    g = target[1];
    b = target[2];
}

void setAmbient(float r, float g, float b)
{
    // The headless copy is written even while a module exists, so the last colour set here can
    // still be read once the module is gone.
    float* targets[2] = {headlessAmbient, nullptr};
    if (available())
    {
        targets[0] = GraphicsModule::getInstance()->ambientTarget;
        targets[1] = GraphicsModule::getInstance()->ambient;
    }
    for (float* colour : targets)
    {
        if (!colour)
            continue;
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
    }
}
} // namespace sceneGraphics
